#pragma once
// The coded trees of Billcore ("Billcore.Tree"): adding, renumbering and deleting nodes and their
// detail rows, the usage checks before a deletion, the tree pickers, help-code and derived-value
// lookups, the electronic-scale answers and the stock and price lookups of the delivered bill
// set. A tree is ta_<id> with six level columns; its detail rows lie in ta_<id + 1>.
//
// A change that carries no version (a call with a Stamped form beside it) is made while the row
// never changed or its last change was this login's own (this workstation, this operator); after
// another's change it is refused naming who made it, as the Stamped form on an old version is.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ITree {
 public:
  static constexpr std::string_view kIid = "ITree";
  virtual ~ITree() = default;

  // Nodes. para carries a TreeNodeRecord (server/trees/TreeNodeRecord.h).
  // Text "<own number>,<node id>" of the node added under the record's parent (its level and
  // path), empty when nothing was added. A first-level node takes the record's category; a node
  // under a parent, the parent's category as stored (a parent that is gone takes no child:
  // "此行已被删除").
  virtual Variant NewAdd(int32_t tableID, int32_t tabletype, const Variant& para) = 0;
  // Marks node RowID as having children; answers nothing.
  virtual Variant NewDetail(int32_t tableID, int32_t tabletype, int32_t RowID) = 0;
  // Gives the record's node (and its subtree) the number in the record's edit text.
  // A node's number (para's edit text) given to the node and its subtree at the node's level. A
  // change of every node it renumbers: made on the version its caller read of the node (refused
  // naming who changed it, or "此行已被删除", when it changed or went since); AlterTree carries
  // none (above). AlterTree answers nothing; AlterTreeStamped the integer list of the nodes it
  // changed and their versions after: id, version, id, version ...
  virtual Variant AlterTree(int32_t tableID, int32_t tabletype, const Variant& para) = 0;
  virtual Variant AlterTreeStamped(int32_t tableID, const Variant& para, int32_t ReadStamp) = 0;
  // The codes of a list of "code,id;" entries: a change of each node whose code changes (one whose
  // code stays moves nothing). AlterAllCode carries no version (above) and answers nothing.
  // AlterAllCodeStamped is made on the version its caller read of node NodeID (the node
  // renumbered: refused as AlterTree's) and answers AlterTreeStamped's list.
  virtual Variant AlterAllCode(int32_t tableID, const std::string& Code) = 0;
  virtual Variant AlterAllCodeStamped(int32_t tableID, const std::string& Code, int32_t NodeID,
                                      int32_t ReadStamp) = 0;
  // The category given to every node of a first-level subtree: a change of each node whose
  // category changes, made on the version its caller read of the first-level node (refused as
  // AlterTree's). AlterLeiBie names the subtree by its code and carries no version (above):
  // integer 1 once done, empty on failure; AlterLeiBieStamped names the first-level node by its id
  // and answers AlterTreeStamped's list.
  virtual Variant AlterLeiBie(int32_t tableID, const std::string& FirstCode, int32_t LeiBie) = 0;
  virtual Variant AlterLeiBieStamped(int32_t tableID, int32_t FirstID, int32_t LeiBie,
                                     int32_t ReadStamp) = 0;

  // Deletion, usage checks and re-pointing.
  // The record's node, its subtree and their detail rows deleted: a change of each row that goes,
  // made on the version its caller read of the node (refused naming who changed it, or
  // "此行已被删除", when it changed or went since); Del carries none (above). Del answers integer 1
  // when they went, else 0; DelStamped the node's version after (integer), the node named by the
  // record's id and deleted at its stored place.
  virtual Variant Del(int32_t HostID, const Variant& para, int32_t treetype, int32_t tableID) = 0;
  virtual Variant DelStamped(const Variant& para, int32_t treetype, int32_t tableID,
                             int32_t ReadStamp) = 0;
  // Integer 1 when a row (type 1), or a leaf of a node's subtree, is referred to; 0 when it may
  // go; 1 also when the check could not run.
  virtual Variant CheckDelData(int32_t tableID, int32_t type, int32_t ID) = 0;
  virtual Variant CheckDelDataDetail(int32_t tableID, int32_t ID) = 0;
  // Moves the bill heads that refer to row ID of the table to NextID; answers nothing. Part of
  // adding a child to a node: under the tree's 新增; refused, naming the bill, while one of those
  // bills is audited (nothing moves then).
  virtual Variant AlterBillData(int32_t tableID, int32_t ID, int32_t NextID) = 0;

  // Pickers: PackedGrids of the tree's nodes in code order, each followed by its detail rows.
  virtual Variant ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t tag) = 0;
  virtual Variant ShowTreeDlgNew(int32_t tableID, int32_t type, int32_t ShowTableID,
                                 int32_t tag) = 0;
  // What a picker shows as it opens: ShowTreeDlg's nodes of the first level without their detail
  // rows, so a large catalogue's window need not wait for the rest. A tree without detail rows
  // answers whole, as ShowTreeDlg does.
  virtual Variant ShowTreeDlgTop(int32_t tableID, int32_t type, int32_t ShowTableID,
                                 int32_t tag) = 0;
  virtual Variant G_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID, int32_t BMID,
                                int32_t tag) = 0;
  virtual Variant RQ_ShowTreeDlg(int32_t tableID, int32_t type, int32_t ShowTableID,
                                 int32_t XMID) = 0;
  virtual Variant ShowTreeBom(int32_t tableID, int32_t type) = 0;
  virtual Variant RQ_TreeXM(int32_t tableID, int32_t tag) = 0;
  // PackedGrid of one column: the captions of the table's tree-show fields.
  virtual Variant TreeShowCol(int32_t tableID) = 0;

  // Detail rows (tableID is the detail table). A row's deletion and its number are changes of the
  // row, as IAlterData's are: each moves the row's change version on and is made on the version
  // its caller read, refused naming who changed the row, or "此行已被删除", when it changed or
  // went since; DeleteMX and AlterTreeNumber carry none (above).
  // Integer: the id of the row added under node firstID; empty when none was added. A deleted
  // row's id is not given again while a window may still show that row. A node with a node under
  // it (one added elsewhere since the caller listed its rows) takes no row, told naming it.
  virtual Variant FillTreeDetail(int32_t tableID, int32_t firstID, int32_t tabletype) = 0;
  // Integer 1 when the row is deleted and the later numbers of its node moved up, else 0.
  virtual Variant DeleteMX(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID) = 0;
  // The same for a caller that read the row's version (ReadStamp): integer, the version after.
  virtual Variant DeleteMXStamped(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                                  int32_t ReadStamp) = 0;
  // Integer 1 when the row took the number, 0 when another row of the node holds it (or failure).
  virtual Variant AlterTreeNumber(int32_t tableID, int32_t l_id, int32_t number,
                                  int32_t firstID) = 0;
  // The same for a caller that read the row's version (ReadStamp): the integer list
  // {AlterTreeNumber's answer, the row's version now}.
  virtual Variant AlterTreeNumberStamped(int32_t tableID, int32_t l_id, int32_t number,
                                         int32_t firstID, int32_t ReadStamp) = 0;
  // The node's rows numbered from `number` on moved by count; the rows of the list (ids, each
  // followed by a TAB) numbered 1, 2, 3 ... in its order. Each row whose number changes is a
  // change of it and moves its version on; one whose number stays moves nothing. AlterNumber and
  // AlterTreeDetailNumber carry no version (above); nothing answered. The Stamped forms are made
  // on the node's rows as their caller read them (ReadStamps: "id,version,id,version ..." of
  // every row of node firstID; the list numbers only rows of that node): refused naming who
  // changed or added a row since, or "此行已被删除"; they answer the integer list of the rows
  // changed and their versions after: id, version, id, version ...
  virtual Variant AlterNumber(int32_t tableID, int32_t number, int32_t firstID, int32_t count) = 0;
  virtual Variant AlterTreeDetailNumber(int32_t tableID, const std::string& StrNumber) = 0;
  virtual Variant AlterNumberStamped(int32_t tableID, int32_t number, int32_t firstID,
                                     int32_t count, const std::string& ReadStamps) = 0;
  virtual Variant AlterTreeDetailNumberStamped(int32_t tableID, const std::string& StrNumber,
                                               int32_t firstID, const std::string& ReadStamps) = 0;
  // Exchanges the ids of two rows of a table: a change of both, each moving its version on.
  // Answers the integer list of the rows and their versions after: id, version, id, version.
  virtual Variant AddNextISDetail(int32_t tableID, int32_t ID, int32_t ID1) = 0;
  // The same for a node ID and its new child ID1, decided on what the node holds as stored: with
  // Kind 2 its products (in the detail table), with Kind 7 a use of it; the ids are exchanged only
  // when it holds any, so the child takes them over. Answers that list (empty: nothing to take
  // over, nothing done); integer 0, doing nothing, when the node holds what the caller did not
  // agree (Agreed 0) to move. A node or child that is not there: "此行已被删除".
  virtual Variant AddNextISDetailAsStored(int32_t tableID, int32_t ID, int32_t ID1, int32_t Kind,
                                          int32_t Agreed) = 0;

  // Lookups.
  // Text "<value>\t<row id>": the shown value of lookup field fliedid for row ID of its source.
  virtual Variant DeriveData(int32_t tableID, int32_t fliedid, int32_t ID) = 0;
  // Integer: the row of the table whose help code is NewStr; 0 when none.
  virtual Variant HelpCode(int32_t tableID, const std::string& NewStr) = 0;
  // Text "<row id>\t<shown text>\t<leaf flag>" for the help code NewStr in column ColID; the
  // empty text when no row has it.
  virtual Variant HelpCodeNew(int32_t tableID, const std::string& NewStr, int32_t ColID) = 0;
  // Does nothing.
  virtual Variant NameToID(int32_t tableID, const std::string& NewStr, int32_t ColID) = 0;

  // Electronic scales.
  virtual Variant AclasData(int32_t tableID, int32_t DepID, const std::string& Code) = 0;
  virtual Variant AclasDFC(double MyCount) = 0;
  virtual Variant AclasPirce() = 0;
  virtual Variant AclasShuaKa(const std::string& Code) = 0;
  virtual Variant AclasDorvaneData(int32_t tableID, int32_t DepID, const std::string& Code) = 0;

  // Stock and prices.
  virtual Variant CPZSL(int32_t CPID, double SL, int32_t DWID) = 0;
  virtual Variant CPTreeDlgKC(const std::string& ETime, const std::string& TREEID,
                              int32_t DetailTreeID) = 0;
  virtual Variant DWCPDJ(int32_t CPID) = 0;
  virtual Variant DW_KHJB(int32_t KHID) = 0;
  virtual Variant DW_KHDJ(int32_t CPID, int32_t KHJB, const std::string& CPArray) = 0;
  virtual Variant RQ_CPTreeDlgKC(const std::string& ETime, const std::string& TREEID,
                                 int32_t DetailTreeID, int32_t XMID) = 0;
  virtual Variant VM_QGD(int32_t ID, const std::string& Date) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ITree>()
            .Method("NewAdd", 1, &ITree::NewAdd)
            .Method("NewDetail", 2, &ITree::NewDetail)
            .Method("AlterTree", 3, &ITree::AlterTree)
            .Method("FillTreeDetail", 4, &ITree::FillTreeDetail)
            .Method("ShowTreeDlg", 6, &ITree::ShowTreeDlg)
            .Method("DeleteMX", 7, &ITree::DeleteMX)
            .Method("AlterTreeNumber", 8, &ITree::AlterTreeNumber)
            .Method("DeriveData", 9, &ITree::DeriveData)
            .Method("Del", 10, &ITree::Del)
            .Method("HelpCode", 11, &ITree::HelpCode)
            .Method("AlterNumber", 12, &ITree::AlterNumber)
            .Method("AlterBillData", 13, &ITree::AlterBillData)
            .Method("AlterAllCode", 14, &ITree::AlterAllCode)
            .Method("CheckDelData", 15, &ITree::CheckDelData)
            .Method("CheckDelDataDetail", 16, &ITree::CheckDelDataDetail)
            .Method("AclasData", 17, &ITree::AclasData)
            .Method("AlterLeiBie", 18, &ITree::AlterLeiBie)
            .Method("ShowTreeBom", 19, &ITree::ShowTreeBom)
            .Method("AclasDFC", 20, &ITree::AclasDFC)
            .Method("AclasPirce", 21, &ITree::AclasPirce)
            .Method("AclasShuaKa", 22, &ITree::AclasShuaKa)
            .Method("AclasDorvaneData", 23, &ITree::AclasDorvaneData)
            .Method("TreeShowCol", 24, &ITree::TreeShowCol)
            .Method("AlterTreeDetailNumber", 25, &ITree::AlterTreeDetailNumber)
            .Method("AddNextISDetail", 26, &ITree::AddNextISDetail)
            .Method("CPZSL", 27, &ITree::CPZSL)
            .Method("ShowTreeDlgNew", 28, &ITree::ShowTreeDlgNew)
            .Method("HelpCodeNew", 29, &ITree::HelpCodeNew)
            .Method("NameToID", 30, &ITree::NameToID)
            .Method("CPTreeDlgKC", 31, &ITree::CPTreeDlgKC)
            .Method("DWCPDJ", 32, &ITree::DWCPDJ)
            .Method("DW_KHJB", 33, &ITree::DW_KHJB)
            .Method("DW_KHDJ", 34, &ITree::DW_KHDJ)
            .Method("G_ShowTreeDlg", 35, &ITree::G_ShowTreeDlg)
            .Method("RQ_CPTreeDlgKC", 36, &ITree::RQ_CPTreeDlgKC)
            .Method("RQ_ShowTreeDlg", 37, &ITree::RQ_ShowTreeDlg)
            .Method("RQ_TreeXM", 38, &ITree::RQ_TreeXM)
            .Method("VM_QGD", 39, &ITree::VM_QGD)
            .Method("ShowTreeDlgTop", 40, &ITree::ShowTreeDlgTop)
            .Method("DeleteMXStamped", 41, &ITree::DeleteMXStamped)
            .Method("AlterTreeNumberStamped", 42, &ITree::AlterTreeNumberStamped)
            .Method("AlterTreeStamped", 43, &ITree::AlterTreeStamped)
            .Method("DelStamped", 44, &ITree::DelStamped)
            .Method("AlterLeiBieStamped", 45, &ITree::AlterLeiBieStamped)
            .Method("AlterAllCodeStamped", 46, &ITree::AlterAllCodeStamped)
            .Method("AlterNumberStamped", 47, &ITree::AlterNumberStamped)
            .Method("AlterTreeDetailNumberStamped", 48, &ITree::AlterTreeDetailNumberStamped)
            .Method("AddNextISDetailAsStored", 49, &ITree::AddNextISDetailAsStored)
            .Build();
    return table;
  }
};

}  // namespace koval
