/*
 * Prints the job's ShowText under the rows of each form and nothing else of the form. DrawRows
 * walks the forms on a page and DrawPageFrame splits the text at ";" into lines.
 */
#include "print/CDrawAccountBook31.h"

namespace koval::pressroom {

CDrawAccountBook31::CDrawAccountBook31(PrintJob& job) : CDrawAccountBook4(job) {}

void CDrawAccountBook31::DrawRows(DeviceContext& dc, int x, int y, int page) {
  const int formsPerPage = FormsPerPage();
  for (int i = 0; i < formsPerPage; ++i) {
    // Forms are numbered through the whole job: at 3 per page, row page 2 starts with form 6.
    const int form = RowPage(page) * formsPerPage + i;
    if (form >= m_nForms) break;
    DrawPageFrame(dc, m_xLeft, m_forms[i][0], m_nEndCol, form, true, i, page);
  }
}

void CDrawAccountBook31::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                       bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  std::string_view rest = m_job.ShowText;
  const int rowsEnd = m_forms[slot][3];
  // Lines 29 units high on a pitch of 30, reaching 300 units past the table; an empty line
  // between two ";" keeps its place.
  Rect box{TableLeft(), rowsEnd + 21, TableRight() + 300, rowsEnd + 50};
  for (size_t end = rest.find(';'); end != std::string_view::npos; end = rest.find(';')) {
    DrawNote(dc, std::string(rest.substr(0, end)), box, TextFormat::kLeft, draw);
    box.top += 30;
    box.bottom += 30;
    rest.remove_prefix(end + 1);
  }
  // "A;;B" puts B on the third line, 60 units below A; a closing ";" adds no line.
  if (!rest.empty()) DrawNote(dc, std::string(rest), box, TextFormat::kLeft, draw);
}

}  // namespace koval::pressroom
