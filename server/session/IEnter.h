/*
 * Declares the account-set calls as a pure interface and ties each of them to a name and a
 * dispatch number. A caller reaches a call through the table from DispatchInfo, which forwards to
 * the member function of the implementing object, and the answer travels back as a Variant. The
 * interface holds no data itself, so whatever the calls share lives in the implementing class,
 * which must override them all before it can be instantiated.
 */
#pragma once
// Gatehouse's account-set directory ("Gatehouse.Enter").
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IEnter {
 public:
  static constexpr std::string_view kIid = "IEnter";
  // Lets an implementation be destroyed through an IEnter pointer with its own destructor run.
  virtual ~IEnter() = default;

  virtual Variant Account(const std::string& ntUserName, int32_t type) = 0;
  // The host's l_HostID, -1 when it could not be read.
  virtual Variant Enter(const std::string& hostName, int32_t ntUserId, int32_t ztId,
                        int32_t curUserId, const std::string& period) = 0;
  virtual Variant MainDatabase() = 0;
  virtual Variant NewAccount() = 0;
  virtual Variant UserRight(int32_t userId) = 0;
  virtual Variant ZtUser(int32_t ztId) = 0;
  virtual Variant AlterBill(int32_t billId, const std::string& newValue) = 0;
  // Drops the account set's database and, when that worked, its directory row.
  virtual Variant Delete(int32_t billId) = 0;
  virtual Variant ZtTotal() = 0;
  virtual Variant SingleZtInformation(int32_t ztId) = 0;
  virtual Variant ZtAidInformation(int32_t ztId) = 0;
  virtual Variant AlterAidInformation(int32_t ztId, const std::string& companyName,
                                      const std::string& ztName, int32_t isUse,
                                      const std::string& m1, const std::string& m2,
                                      const std::string& m3) = 0;
  virtual Variant NewAccountIsUse() = 0;

  static const com::DispatchTable& DispatchInfo() {
    // Built on the first call and shared by later ones; the language makes that first construction
    // thread-safe. The numbers 1 to 13 follow the declaration order, and a caller bound to a
    // number depends on it staying put. A method added to the class is not reachable through this
    // table until it gets its own entry here.
    static const com::DispatchTable table =
        com::DispatchBuilder<IEnter>()
            .Method("Account", 1, &IEnter::Account)
            .Method("Enter", 2, &IEnter::Enter)
            .Method("MainDatabase", 3, &IEnter::MainDatabase)
            .Method("NewAccount", 4, &IEnter::NewAccount)
            .Method("UserRight", 5, &IEnter::UserRight)
            .Method("ZtUser", 6, &IEnter::ZtUser)
            .Method("AlterBill", 7, &IEnter::AlterBill)
            .Method("Delete", 8, &IEnter::Delete)
            .Method("ZtTotal", 9, &IEnter::ZtTotal)
            .Method("SingleZtInformation", 10, &IEnter::SingleZtInformation)
            .Method("ZtAidInformation", 11, &IEnter::ZtAidInformation)
            .Method("AlterAidInformation", 12, &IEnter::AlterAidInformation)
            .Method("NewAccountIsUse", 13, &IEnter::NewAccountIsUse)
            .Build();
    return table;
  }
};

}  // namespace koval
