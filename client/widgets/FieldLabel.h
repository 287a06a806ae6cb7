#pragma once
// A field named for a screen reader by the caption beside it, as a person reads the caption: the
// blanks that space a short caption out and its colon are not read ("日    期:" names 日期; a blank
// between two Latin words stays, "SQL Server 密 码：" names SQL Server密码). Its chooser button,
// where it has one, is "<name> 选择"; a range's two ends are "<name> 起" and "<name> 止". A list,
// grid or tree is its window's title and what it lists, the caption of the frame it stands under
// where it has one ("产品资料 本级列表"); a caption's key ("(&G)") is not read.
//
//   NameByCaption(*m_editNumber, *m_labelNumber);
//   NameFormFields(*form);
//   NameRange(*FromDate, *ToDate, CaptionName(dateCaption->text()));
//   NameList(*m_grid, title, m_frameGrid->title());
#include <initializer_list>
#include <vector>

class QFormLayout;
class QLabel;
class QString;
class QWidget;

namespace koval::client {

// The caption's words as a reader announces the field.
QString CaptionName(const QString& caption);
void NameByCaption(QWidget& field, const QLabel& caption, QWidget* chooser = nullptr);
// Every field of the form that has a caption of its own beside it.
void NameFormFields(const QFormLayout& form);
void NameRange(QWidget& from, QWidget& to, const QString& name);
void NameList(QWidget& list, const QString& window, const QString& lists);
// Tab goes from each control to the next as they stand on the window.
void TabInOrder(std::initializer_list<QWidget*> controls);
void TabInOrder(const std::vector<QWidget*>& controls);

}  // namespace koval::client
