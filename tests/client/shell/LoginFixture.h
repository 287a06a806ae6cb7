#pragma once
// A client workstation with one operator (王五, password "secret", rights ",13,21,"), a message
// recorder, and helpers to choose and log in through the login dialog's model.
#include <gtest/gtest.h>

#include <memory>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/EnterModel.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

class LoginTest : public ::testing::Test {
 protected:
  static constexpr const char* kClerkRights = ",13,21,";

  LoginTest() : clerk_(client_.AddOperator("王五", "secret", kClerkRights)) {}

  static int ThisYear() { return test::ClientInstall::Today().year; }
  static EnterModel::LoginInput Input(const std::string& password, int year = ThisYear()) {
    return {password, year, 3, 15};
  }

  // A fresh model with the sets in use and `userName` chosen in the set named `ztName`.
  std::unique_ptr<EnterModel> Choose(const std::string& userName,
                                     const std::string& ztName = test::ClientInstall::kZtName,
                                     int flag = 0) {
    auto model = std::make_unique<EnterModel>(theApp.WorkstationRow, theApp.EnterMapping);
    model->FillAccountSets(flag);
    for (size_t i = 0; i < model->AccountSets().size(); ++i)
      if (model->AccountSets()[i].ZtName == ztName) model->SelectAccountSet(static_cast<int>(i));
    for (size_t i = 0; i < model->Users().size(); ++i)
      if (model->Users()[i].name == userName) model->SelectUser(static_cast<int>(i));
    return model;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }

  test::ClientInstall client_;
  int clerk_;
  ui::MessageRecorder messages_;
};

}  // namespace koval::client
