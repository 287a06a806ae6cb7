#include "server/admin/quotawatch/AddDataBaseField.h"

#include <cstdio>

#include "common/PackedGrid.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/quotawatch/SchemaChanges.h"

namespace koval::quotawatch {
namespace {

constexpr int32_t kSystemEdition = 2;
constexpr int kRightsWidth = 6000;

constexpr ColumnStep kDirectoryColumns[] = {
    {"TZ_ZtInfo", "l_cbtype", "integer"},
    {"tz_ztinfo", "l_warn", "integer"},
};
constexpr std::string_view kEnterRecorderColumns =
    "L_ComputerName citext, L_EmployeeID integer, L_UpDate timestamp";
// The session table's change notice, as the delivered system database has it.
constexpr std::string_view kSessionRowNotice =
    "CREATE OR REPLACE FUNCTION l_curruser_notice() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  PERFORM pg_notify('l_curruser_changed', '');\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$;\n"
    "CREATE TRIGGER l_curruser_notice AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON l_CurrUser\n"
    "  FOR EACH STATEMENT EXECUTE FUNCTION l_curruser_notice()";

// The system database with SysSet.DAT's login: these methods run before anyone has logged in. An
// unreadable SysSet.DAT gives an empty login, which fails to connect like a wrong server.
bool RunOnSystemDatabase(Variant& answer, const server::FrameOptions& options,
                         const server::FrameWork& work) {
  server::ConnectData helper;
  helper.GetInstallPath();
  server::SystemSettings settings =
      server::ReadSystemSettings(helper.InstallPath()).value_or(server::SystemSettings{});
  server::FrameTarget target{settings.service, settings.user, settings.password,
                             server::SystemDatabaseName()};
  return server::RunFrameOn(helper, target, answer, options, work);
}

// "%4d-%02d-%02d %02d-%02d-%02d": the time parts joined by hyphens, as the start-up reads it.
std::string DateTimeText(const db::DateTime& t) {
  char text[48];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace

// Once the set is brought up to date, the login tells the names stored before their limits that
// the workstations cannot hold whole, and where to rename them.
Variant AddDataBaseField::AddField(int32_t) {
  Variant answer = Variant::Int(0);
  std::string namesToChange;
  // The transaction is the steps' own; others see the session as one that changes the set.
  const bool done = server::RunFrame(
      answer, {.work = server::Work::Change},
      [&](db::Connection& db, Variant&) { namesToChange = UpgradeAccountSet(db); });
  if (done && !namesToChange.empty())
    ui::ShowMessage("提示", namesToChange, ui::MessageIcon::Warning);
  return Variant::Int(done ? 1 : 0);
}

Variant AddDataBaseField::AddField1(int32_t) {
  Variant answer = Variant::Int(0);
  const bool done =
      RunOnSystemDatabase(answer, {.transaction = true, .report = server::ErrorReport::Silent},
                          [](db::Connection& db, Variant&) { UpgradeSystemDatabase(db); });
  return Variant::Int(done ? 1 : 0);
}

void AddDataBaseField::UpgradeSystemDatabase(db::Connection& db) {
  SchemaChanges schema(db);
  schema.LockForRun();
  if (schema.SchemaEdition() < kSystemEdition) {
    schema.AddColumns(kDirectoryColumns);
    schema.WidenText("l_CurrUser", "l_Right", kRightsWidth);
    schema.SetSchemaEdition(kSystemEdition);
  }
  // Computer names are compared without regard to case.
  if (!schema.TableExists("EnterRecorder")) {
    db.Execute("create extension if not exists citext");
    schema.CreateTable("EnterRecorder", kEnterRecorderColumns);
  }
  // The servers keep the session row they read only where its changes are announced.
  if (db.Execute("select 1 from pg_trigger where tgrelid = to_regclass('l_curruser') "
                 "and tgname = 'l_curruser_notice'")
          .IsEOF())
    db.Execute(kSessionRowNotice);
}

Variant AddDataBaseField::MainDatabase() {
  server::ConnectData helper;
  helper.GetInstallPath();
  auto settings = server::ReadSystemSettings(helper.InstallPath());
  if (!settings) return server::Refuse();
  // The database password travels in no answer.
  return Variant::Text(settings->service + "\t" + settings->user + "\t");
}

Variant AddDataBaseField::DataBaseDate() {
  Variant answer;
  RunOnSystemDatabase(answer, {.report = server::ErrorReport::Silent},
                      [](db::Connection& db, Variant& answer) {
                        db::Recordset rs = db.Execute(
                            "select date_trunc('second', localtimestamp),"
                            " date_trunc('second', localtimestamp) - interval '1 day'");
                        PackedGridWriter grid(2);
                        grid.AddCell(DateTimeText(rs.Fields(0).AsDate()));
                        grid.AddCell(DateTimeText(rs.Fields(1).AsDate()));
                        answer = grid.Finish();
                      });
  return answer;
}

}  // namespace koval::quotawatch
