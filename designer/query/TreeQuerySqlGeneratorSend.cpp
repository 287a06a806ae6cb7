// The generators' calls into Billcore: the item name, the condition field's source table, and the
// definition itself with the layout of both grids, from which Billcore makes the same texts.
#include <optional>

#include "designer/query/TreeQuerySqlGenerator.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITreeQuery.h"

namespace koval::designer {
namespace {

// The callers fix the kind: both queries with detail are sent as 8, the easy one as 9.
constexpr int32_t kTreeQuery = 8;
constexpr int32_t kPlainTreeQuery = 9;
constexpr std::string_view kNoServer = "创建中间层组件失败!";

void Warn(std::string_view text) {
  ui::ShowMessage("提示", std::string(text), ui::MessageIcon::Warning);
}

// Creates the definition with its layout (the server's other options left empty).
int Send(com::Ref<ITreeQuery>& server, const TreeQueryDesign& design, const TreeQueryTexts& texts,
         int32_t kind, const std::string& name, const std::string& module) {
  // Arguments go by position, so two swapped neighbours in the run of zeros and empty strings
  // would still compile and set another option. The result is 1 only when the call did not fail
  // and the answer is a string; an answer of another type gives 0.
  const Variant made = server->CreateTreeQuery(
      name, texts.definition, kind, texts.itemCount, texts.summary, module, design.treeTable,
      texts.detail, texts.conditionField, texts.summaryByCondition, texts.detailByCondition, 0, "",
      "", "", 0, 0, 0, 0, 0, "", design.treeName, DesignerGridText(design.head),
      DesignerGridText(design.items), design.treeDetailField);
  // Billcore has shown why.
  return !server.Failed() && made.isString() ? 1 : 0;
}

// The common path of all three builders: create the server, generate the texts, send them. The
// builders differ in the generator and the kind they pass, and 0 means nothing was reported as
// created.
template <class Generate>
int Build(const TreeQueryDesign& design, const std::string& name, const std::string& module,
          int32_t kind, Generate generate) {
  // Created before generating, because a generator may need to ask this same server for the item
  // name.
  auto server = com::CreateInstance<ITreeQuery>("billcore.TreeQuery");
  if (!server) {
    Warn(kNoServer);
    return 0;
  }
  TreeQueryTexts texts;
  try {
    // An empty result stops without a message from here, while a FormulaError is shown with its
    // own text.
    std::optional<TreeQueryTexts> generated = generate(server);
    if (!generated) return 0;
    texts = std::move(*generated);
  } catch (const FormulaError& e) {
    Warn(e.what());
    return 0;
  }
  return Send(server, design, texts, kind, name, module);
}

// Kind 8: the items are named as the tree's detail table shows them.
int BuildWithDetail(const TreeQueryDesign& design, const std::string& name,
                    const std::string& module,
                    TreeQueryTexts (*generate)(const TreeQueryDesign&, std::string_view)) {
  // The lambda captures by reference, which holds because Build calls it before returning.
  return Build(design, name, module, kTreeQuery,
               [&](com::Ref<ITreeQuery>& server) -> std::optional<TreeQueryTexts> {
                 std::string itemName;
                 // The server is asked only when the design needs the name; otherwise the
                 // generator receives an empty one.
                 if (NeedsItemName(design)) {
                   // The detail table's id is one above the tree's: tree table 20 asks for the
                   // column of table 21.
                   const Variant answer = server->TreeShowCol(design.treeTable + 1);
                   if (server.Failed() || !answer.isString()) return std::nullopt;
                   itemName = answer.str();
                 }
                 return generate(design, itemName);
               });
}

}  // namespace

int BuildTreeQuery(const TreeQueryDesign& design, const std::string& name,
                   const std::string& module) {
  return BuildWithDetail(design, name, module, &GenerateTreeQuery);
}

int BuildTreeQueryPlain(const TreeQueryDesign& design, const std::string& name,
                        const std::string& module) {
  return BuildWithDetail(design, name, module, &GenerateTreeQueryPlain);
}

int BuildEasyTreeQuery(const TreeQueryDesign& design, const std::string& name,
                       const std::string& module) {
  // Stays 0 when the design has no condition field, and then no bill server is created at all.
  int32_t conditionSource = 0;
  if (const int32_t field = ConditionField(design); field > 0) {
    auto bills = com::CreateInstance<IBillTable>("billcore.BillTable");
    if (!bills) {
      Warn(kNoServer);
      return 0;
    }
    // Fetched before Build, since the bill table is a different server object from the one Build
    // hands to its generator.
    conditionSource = bills->SourceTableID(field).asInt();
  }
  return Build(design, name, module, kPlainTreeQuery,
               [&](com::Ref<ITreeQuery>&) -> std::optional<TreeQueryTexts> {
                 // This generator needs no server, so the parameter is unnamed; a FormulaError it
                 // throws is still caught in Build.
                 return GenerateEasyTreeQuery(design, conditionSource);
               });
}

}  // namespace koval::designer
