/*
 * Serves coded trees whose nodes are placed twice: by their level numbers and by a code string
 * built from those numbers. Node changes come in pairs, a plain method and a Stamped one, that run
 * the same routine; the plain one passes no version, the Stamped one the version its caller read.
 * A renumbering must be followed by a rewrite of the codes, because deletion picks the subtree by
 * level numbers while the usage check before it finds the leaves by code prefix.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/trees/ITree.h"

namespace koval {

// The coded trees. Every method that writes runs in one transaction, so a node, a detail row, a
// renumbering or a re-pointing is done whole or not at all; node and detail-row ids are taken in
// that transaction under the table's id lock. A failed call answers what the interface names for
// failure (mostly empty), never a success value.
class Tree final : public com::Component<ITree> {
 public:
  // Nodes (Tree.cpp).
  Variant NewAdd(int32_t tableID, int32_t tabletype, const Variant& para) override;
  // NewAdd inserts the child without touching its parent, so this call clears the parent's leaf
  // flag; otherwise usage checks would still count the parent as a leaf. A RowID that matches no
  // row fails the call.
  Variant NewDetail(int32_t tableID, int32_t tabletype, int32_t RowID) override;
  // Finds the node by the level and path in para, not by its id. The list of changed nodes is
  // dropped, so the answer is empty whatever happened.
  Variant AlterTree(int32_t tableID, int32_t tabletype, const Variant& para) override;
  // Writes one level column across the subtree: giving node 1-3 the number 12 sets l_Second to 12
  // on each row whose path starts 1-3.
  Variant AlterTreeStamped(int32_t tableID, const Variant& para, int32_t ReadStamp) override;
  // An entry counts only when a semicolon closes it: "001,10000;002,20000" changes node 10000 and
  // ignores 20000.
  Variant AlterAllCode(int32_t tableID, const std::string& Code) override;
  // ReadStamp is compared for NodeID alone; the other listed nodes have their marks held but no
  // version checked.
  Variant AlterAllCodeStamped(int32_t tableID, const std::string& Code, int32_t NodeID,
                              int32_t ReadStamp) override;
  // The leading integer of FirstCode is matched with l_First, so "003" names subtree 3. Answers 1
  // on success, otherwise empty.
  Variant AlterLeiBie(int32_t tableID, const std::string& FirstCode, int32_t LeiBie) override;
  // FirstID must be a level-1 node, since its l_First selects the rows to change.
  Variant AlterLeiBieStamped(int32_t tableID, int32_t FirstID, int32_t LeiBie,
                             int32_t ReadStamp) override;

  // Deletion, usage checks and re-pointing (TreeDeletion.cpp).
  Variant Del(int32_t HostID, const Variant& para, int32_t treetype, int32_t tableID) override;
  // Takes the node's id from para but its path from the stored row, read again once the marks are
  // held. The answer is read from the change mark, which outlives the row.
  Variant DelStamped(const Variant& para, int32_t treetype, int32_t tableID,
                     int32_t ReadStamp) override;
  // For trees with detail rows, a leaf also covers the ids up to the next node: a bill row holding
  // 20005 keeps leaf 20000 in use.
  Variant CheckDelData(int32_t tableID, int32_t type, int32_t ID) override;
  // Takes the tree's own tableID and looks for references to table tableID + 1, matching the exact
  // id.
  Variant CheckDelDataDetail(int32_t tableID, int32_t ID) override;
  // One audited bill among those naming ID fails the whole call, undoing heads already moved in
  // other tables.
  Variant AlterBillData(int32_t tableID, int32_t ID, int32_t NextID) override;

  // Pickers (TreePickers.cpp).
  Variant ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) override;
  Variant ShowTreeDlgNew(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) override;
  Variant ShowTreeDlgTop(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) override;
  Variant G_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t BMID,
                        int32_t tag) override;
  Variant RQ_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t XMID) override;
  Variant ShowTreeBom(int32_t tableID, int32_t type) override;
  Variant RQ_TreeXM(int32_t tableID, int32_t tag) override;
  Variant TreeShowCol(int32_t tableID) override;

  // Detail rows (TreeDetailRows.cpp).
  Variant FillTreeDetail(int32_t tableID, int32_t firstID, int32_t tabletype) override;
  Variant DeleteMX(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID) override;
  Variant AlterTreeNumber(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID) override;
  Variant DeleteMXStamped(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                          int32_t ReadStamp) override;
  Variant AlterTreeNumberStamped(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                                 int32_t ReadStamp) override;
  Variant AlterNumber(int32_t tableID, int32_t number, int32_t firstID, int32_t count) override;
  Variant AlterTreeDetailNumber(int32_t tableID, const std::string& StrNumber) override;
  Variant AlterNumberStamped(int32_t tableID, int32_t number, int32_t firstID, int32_t count,
                             const std::string& ReadStamps) override;
  Variant AlterTreeDetailNumberStamped(int32_t tableID, const std::string& StrNumber,
                                       int32_t firstID, const std::string& ReadStamps) override;
  Variant AddNextISDetail(int32_t tableID, int32_t ID, int32_t ID1) override;
  Variant AddNextISDetailAsStored(int32_t tableID, int32_t ID, int32_t ID1, int32_t Kind,
                                  int32_t Agreed) override;

  // Lookups (TreeLookups.cpp).
  Variant DeriveData(int32_t tableID, int32_t fliedid, int32_t ID) override;
  Variant HelpCode(int32_t tableID, const std::string& NewStr) override;
  Variant HelpCodeNew(int32_t tableID, const std::string& NewStr, int32_t ColID) override;
  Variant NameToID(int32_t tableID, const std::string& NewStr, int32_t ColID) override;

  // Electronic scales (TreeScales.cpp).
  Variant AclasData(int32_t tableID, int32_t DepID, const std::string& Code) override;
  Variant AclasDFC(double MyCount) override;
  Variant AclasPirce() override;
  Variant AclasShuaKa(const std::string& Code) override;
  Variant AclasDorvaneData(int32_t tableID, int32_t DepID, const std::string& Code) override;

  // Stock and prices (TreeStock.cpp).
  Variant CPZSL(int32_t CPID, double SL, int32_t DWID) override;
  Variant CPTreeDlgKC(const std::string& ETime, const std::string& TREEID,
                      int32_t DetailTreeID) override;
  Variant DWCPDJ(int32_t CPID) override;
  Variant DW_KHJB(int32_t KHID) override;
  Variant DW_KHDJ(int32_t CPID, int32_t KHJB, const std::string& CPArray) override;
  Variant RQ_CPTreeDlgKC(const std::string& ETime, const std::string& TREEID, int32_t DetailTreeID,
                         int32_t XMID) override;
  Variant VM_QGD(int32_t ID, const std::string& Date) override;
};

}  // namespace koval
