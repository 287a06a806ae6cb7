/*
 * Turns a finished tree-query design into texts and hands them to the billcore.TreeQuery object,
 * which either creates a definition or alters a stored one. The server object is obtained first,
 * because Generate may need it for a lookup, and the create or alter call is sent only once the
 * texts exist. A refused formula or a failed lookup therefore changes nothing stored, and the
 * caller gets 0.
 */
#include "designer/treedesign/TreeQueryConfirm.h"

#include "client/widgets/ServerAsk.h"
#include "designer/shell/DesignerCommon.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITreeQuery.h"

namespace koval::designer {
namespace {

client::CreationFailure NoServer() {
  return client::CreationFailure::Text("创建中间层组件失败!", ui::MessageIcon::Warning);
}

// The texts the generator makes, nullopt after the failure was shown: a lookup the generator
// needs that fails is told, never passed over.
std::optional<treequerysql::TreeQueryTexts> Generate(const client::ServerAsk<ITreeQuery>& server,
                                                     const treequerysql::TreeQueryDesign& design,
                                                     TreeQueryGenerator generator) {
  try {
    if (generator == TreeQueryGenerator::WithoutDetail) {
      int32_t conditionSource = 0;
      // Only a design with a condition field costs a server call; without one the generator gets 0
      // as the condition's source.
      if (const int32_t field = treequerysql::ConditionField(design); field > 0) {
        const std::optional<Variant> source = client::AskServer<IBillTable>(
            "billcore.BillTable", [&](IBillTable& b) { return b.SourceTableID(field); }, NoServer(),
            ReadFailed());
        if (!source) return std::nullopt;
        conditionSource = source->asInt();
      }
      return treequerysql::GenerateEasyTreeQuery(design, conditionSource);
    }
    std::string itemName;
    if (treequerysql::NeedsItemName(design)) {
      // The lookup goes by the tree table's number plus one, so a design on table 4 asks for
      // column text with 5.
      const std::optional<Variant> answer =
          server([&](ITreeQuery& t) { return t.TreeShowCol(design.treeTable + 1); });
      // The name goes straight into the generated texts, so an answer of another type than text
      // stops the confirmation just as a missing one does.
      if (!answer || !answer->isString()) {
        TellReadFailed();
        return std::nullopt;
      }
      itemName = answer->str();
    }
    return generator == TreeQueryGenerator::WithDetail
               ? treequerysql::GenerateTreeQuery(design, itemName)
               : treequerysql::GenerateTreeQueryPlain(design, itemName);
  } catch (const treequerysql::FormulaError& e) {
    // Both the easy and the detail generators run inside this try, so a formula rejected by either
    // ends here with its own message and an empty result.
    ui::ShowMessage("提示", e.what(), ui::MessageIcon::Warning);
    return std::nullopt;
  }
}

}  // namespace

int ConfirmTreeQuery(const treequerysql::TreeQueryDesign& design, const std::string& name,
                     const std::string& module, TreeQueryGenerator generator, int32_t alterId) {
  const client::ServerAsk<ITreeQuery> server("billcore.TreeQuery", NoServer());
  if (!server) return 0;
  const std::optional<treequerysql::TreeQueryTexts> texts = Generate(server, design, generator);
  if (!texts) return 0;
  // Both generators with detail store kind 8, so the stored kind does not tell the plain one from
  // the other.
  const int32_t kind = generator == TreeQueryGenerator::WithoutDetail ? 9 : 8;
  if (alterId > 0) {
    // The query keeps its id, and with it its rights, console place and commands.
    return server([&](ITreeQuery& t) {
      t.AlterTreeQuery(alterId, name, texts->definition, kind, texts->itemCount, texts->summary,
                       module, design.treeTable, texts->detail, texts->conditionField,
                       texts->summaryByCondition, texts->detailByCondition, "", "", "", 0, 0,
                       design.treeName, treequerysql::DesignerGridText(design.head),
                       treequerysql::DesignerGridText(design.items), design.treeDetailField);
    })
               ? 1
               : 0;
  }
  // Billcore has shown why when it failed.
  return server([&](ITreeQuery& t) {
    // The arguments are matched by position alone and many share a type, so a swapped pair would
    // still compile. Unlike the alter call, creation passes the tree table twice.
    t.CreateTreeQuery(name, texts->definition, kind, texts->itemCount, texts->summary, module,
                      design.treeTable, texts->detail, texts->conditionField,
                      texts->summaryByCondition, texts->detailByCondition, 0, "", "", "", 0, 0,
                      design.treeTable, 0, 0, "", design.treeName,
                      treequerysql::DesignerGridText(design.head),
                      treequerysql::DesignerGridText(design.items), design.treeDetailField);
  })
             ? 1
             : 0;
}

}  // namespace koval::designer
