#pragma once
// The main view: it fills the main frame's client area for the whole run. The home screen, the
// module console and the module and system windows it hosts come with the main-view code; the
// frame only creates it and gives it its document.
#include <QWidget>

namespace koval::client {

class CTradedeskDoc;

class CTradedeskView : public QWidget {
  Q_OBJECT

 public:
  explicit CTradedeskView(CTradedeskDoc& document, QWidget* parent = nullptr);

  CTradedeskDoc* GetDocument() const { return document_; }

 private:
  CTradedeskDoc* document_;
};

}  // namespace koval::client
