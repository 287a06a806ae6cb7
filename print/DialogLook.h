#pragma once
// The look Pressroom's dialogs and pages share: 宋体 9 pt on a solid RGB(212, 208, 220)
// background that every control shows through.
class QWidget;

namespace koval::pressroom {

void SetPressroomLook(QWidget& window);

}  // namespace koval::pressroom
