/*
 * Puts the widgets of one designer window around a QueryDesignerModel: buttons, two grids, their
 * frames and the tree and double-condition lists. Signals call the model, and the widgets are then
 * filled again from it, so the model alone holds the state of a design. Show redraws what the base
 * view knows; ShowLists must follow wherever the two lists may have changed, because they are
 * filled here. One class serves all three kinds, with the kind handed to the model at construction
 * deciding captions and whether the lists are visible.
 */
#include "designer/treedesign/QueryDesignerView.h"

#include <algorithm>

#include <QKeyEvent>
#include <QSignalBlocker>

#include "client/widgets/InPlaceEditor.h"
#include "designer/shell/DesignLook.h"
#include "designer/shell/FormulaDlg.h"

namespace koval::designer {
namespace {

// The kind is captured by value, since the returned maker outlives this call and runs whenever a
// window is opened.
DesignWindowMaker Maker(QueryDesignKind kind) {
  return [kind](QWidget* parent) { return new QueryDesignerView(parent, kind); };
}

const DesignWindowRegistration kTreeQueries(DesignSlot::TreeQueryDesigner,
                                            Maker(QueryDesignKind::TreeQuery));
const DesignWindowRegistration kEasyTreeQueries(DesignSlot::EasyTreeQueryDesigner,
                                                Maker(QueryDesignKind::EasyTreeQuery));
const DesignWindowRegistration kLedgers(DesignSlot::DetailDesigner, Maker(QueryDesignKind::Ledger));

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

void Fill(QComboBox& combo, const ListItems& items, int selected) {
  // Without the blocker, clear, the first addItem and setCurrentIndex would each emit
  // currentIndexChanged, and the handler would take a mere refill for a user's choice, calling
  // ChooseTree and resetting the double condition.
  const QSignalBlocker blocker(&combo);
  combo.clear();
  for (const ListItem& item : items) combo.addItem(Q(item.text), item.data);
  // The combo selects its first item by itself once one is added, so this call is needed even for
  // -1, which leaves the list showing no choice.
  combo.setCurrentIndex(selected);
}

}  // namespace

QueryDesignerView::QueryDesignerView(QWidget* parent, QueryDesignKind kind)
    : FieldDesignerView(parent, std::make_unique<QueryDesignerModel>(kind)) {
  const bool ledger = kind == QueryDesignKind::Ledger;
  const QString what = ledger ? "明细账" : "树查询";
  AddButton = MakeButton(this, "增   加(&A)", "增加列", "增加" + what + "的列");
  DeleteButton = MakeButton(this, "删   除(&D)", "删除列", "删除" + what + "的列");
  AddItemButton = MakeButton(this, "增加计算(&T)", "增加计算", "增加" + what + "的列的计算");
  DeleteItemButton = MakeButton(this, "删除计算(&I)", "删除计算", "删除" + what + "的列的计算");
  TreeLabel = new QLabel("查询树名称:", this);
  TreeCombo = new QComboBox(this);
  DoubleConditionLabel = new QLabel("树明细的双重条件:", this);
  DoubleConditionCombo = new QComboBox(this);
  HeadFrame = new QGroupBox("查询表头", this);
  CalcFrame = new QGroupBox("计算表头", this);
  // The numbers are the model's grid indexes: 1 the query head, 2 the computed items.
  HeadGrid = AddGrid(1, *HeadFrame);
  CalcGrid = AddGrid(2, *CalcFrame);
  // The frames are drawn behind the grids they surround; on top they would cover them and take
  // their mouse clicks.
  HeadFrame->lower();
  CalcFrame->lower();
  for (QWidget* hidden :
       {static_cast<QWidget*>(TreeLabel), static_cast<QWidget*>(TreeCombo),
        static_cast<QWidget*>(DoubleConditionLabel), static_cast<QWidget*>(DoubleConditionCombo)})
    hidden->setVisible(!ledger);
  AddInputs(
      {AddButton, DeleteButton, AddItemButton, DeleteItemButton, TreeCombo, DoubleConditionCombo});
  SetButtonTips("新建" + what, "创建", "创建新的" + what,
                Model().CreatedMode() == 1 ? "确认新建一个" + what : QString());
  connect(AddButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnAddColumn(); }); });
  connect(DeleteButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteColumn(); }); });
  connect(AddItemButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnAddItem(); }); });
  connect(DeleteItemButton, &QPushButton::clicked, this,
          [this] { Act([this] { Model().OnDeleteItem(); }); });
  // The shared buttons end or start an edit, which may empty the lists too.
  for (QPushButton* button : {NewButton, AbandonButton, ConfirmButton, ConfirmNewButton})
    connect(button, &QPushButton::clicked, this, &QueryDesignerView::ShowLists);
  // Choosing a tree replaces the double conditions as well, so both lists are filled again. The
  // double condition has nothing depending on it, and its handler only tells the model.
  connect(TreeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    Model().ChooseTree(index);
    ShowLists();
  });
  connect(DoubleConditionCombo, &QComboBox::currentIndexChanged, this,
          [this](int index) { Model().ChooseDoubleCondition(index); });
  connect(HeadGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (Model().WantsFormulaEditor()) EditFormula();
  });
  connect(CalcGrid, &QTableWidget::cellDoubleClicked, this,
          [this] { Act([this] { Model().OnCalcGridDblClick(); }); });
  ShowAll();
}

void QueryDesignerView::ShowAll() {
  Show();
  ShowLists();
}

void QueryDesignerView::ShowLists() {
  const QueryDesignerModel& m = Model();
  Fill(*TreeCombo, m.Trees(), m.TreeSelected());
  Fill(*DoubleConditionCombo, m.DoubleConditions(), m.DoubleConditionSelected());
}

void QueryDesignerView::LoadDefinition() {
  FieldDesignerView::LoadDefinition();
  ShowLists();
}

void QueryDesignerView::ResetGridCursor() {
  Model().ResetGridCursor();
  Show();
}

void QueryDesignerView::EditFormula() {
  // Text still in an open cell editor has to reach the model first, or the dialog would start from
  // the old formula and field names.
  CommitOpenEditor();
  FormulaDlg formula(this, QueryFormulaKeypad());
  formula.FieldList = Model().FormulaFieldList();
  formula.InitialExpression = Model().HeadGrid.Text(Model().HeadGrid.Row(), 12);
  formula.Check = &QueryDesignerModel::FormulaWritable;
  // FieldList works both ways: it takes the head rows in, and after acceptance it is read back as
  // the finished formula.
  if (formula.exec() == QDialog::Accepted) Model().SetFormula(formula.FieldList);
  Show();
}

void QueryDesignerView::keyPressEvent(QKeyEvent* event) {
  if (client::GridKeyOf(event->key()) == GridKey::Enter) {
    Act([this] { Model().OnEnter(); });
    ShowLists();
    // Enter ends here and does not reach the base view, so the cursor is moved once, by the model.
    event->accept();
    return;
  }
  FieldDesignerView::keyPressEvent(event);
}

// The tree lists follow the module on its line, the two lists sharing the room left there up to
// their usual width. Where that leaves a list too narrow to read, they take a line of their own
// under it, and the rest of the window moves down by that line; answers by how much.
int QueryDesignerView::LayOutTreeLists() {
  constexpr int kGap = 6, kListWidth = 140, kListMinimum = 110, kMargin = 10;
  const QRect module = ModuleCombo->geometry();
  const int labels = TreeLabel->sizeHint().width() + DoubleConditionLabel->sizeHint().width();
  const int right = rect().right() - kMargin;
  int x = module.right() + 20;
  int top = module.top();
  int lineShift = 0;
  // Four controls in a row have three gaps between them, and the two lists halve what remains.
  // With right 789, x 320 and labels of 240 together, (789 - 320 - 240 - 18) / 2 gives 105, below
  // 110, so the lists wrap; from x 10 the same sum gives 260, capped at 140.
  int listWidth = std::min(kListWidth, (right - x - labels - 3 * kGap) / 2);
  if (Model().Kind != QueryDesignKind::Ledger && listWidth < kListMinimum) {
    x = kMargin;
    top = module.bottom() + 1 + kGap;
    lineShift = module.height() + kGap;
    listWidth = std::max(kListMinimum, std::min(kListWidth, (right - x - labels - 3 * kGap) / 2));
  }
  for (QWidget* control :
       {static_cast<QWidget*>(TreeLabel), static_cast<QWidget*>(TreeCombo),
        static_cast<QWidget*>(DoubleConditionLabel), static_cast<QWidget*>(DoubleConditionCombo)}) {
    const bool list = control == TreeCombo || control == DoubleConditionCombo;
    const int width = list ? listWidth : control->sizeHint().width();
    control->setGeometry(x, top, width, module.height());
    x += width + kGap;
  }
  return lineShift;
}

void QueryDesignerView::resizeEvent(QResizeEvent* event) {
  FieldDesignerView::resizeEvent(event);
  LayOutHeader({NewButton, AddButton, DeleteButton, AddItemButton, DeleteItemButton, AbandonButton,
                ConfirmButton});
  const QRect client = rect();
  const int lineShift = LayOutTreeLists();
  // Only the top edge moves down. The head grid gives up the height of the extra line, while the
  // computed items keep their place.
  const QRect body = client.adjusted(0, lineShift, 0, 0);
  HeadGrid->setGeometry(body.adjusted(15, 110, -15, -250));
  const QRect head = HeadGrid->geometry();
  // Measured from the bottom: the head grid ends 250 above the client's bottom edge and this one
  // starts 30 below that, so it stays 206 pixels high and the head grid takes up every change in
  // window height.
  CalcGrid->setGeometry(
      QRect(QPoint(head.left(), head.bottom() + 30), QPoint(head.right(), client.bottom() - 15)));
  HeadFrame->setGeometry(body.adjusted(10, 85, -10, -235));
  CalcFrame->setGeometry(CalcGrid->geometry().adjusted(-5, -20, 5, 10));
}

}  // namespace koval::designer
