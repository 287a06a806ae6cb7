#pragma once
// The print object of Pressroom, created by its ProgID "Pressroom.Show" (libPressroom.so
// registers it; the run command registers the library with the servers). A client sets the
// job's flags with the setters, runs one job with Print or MulHeadPrint, which return when the
// print dialog has closed, and asks GetIsDaYin whether the bill was printed. Every method but
// GetIsDaYin answers nothing (an empty Variant). A bill print, with this interface:
//
//   com::Ref<IShow> show = com::CreateInstance<IShow>("Pressroom.Show");
//   if (!show) { /* "创建中间层组件失败" */ }
//   show->IsTaoDa(0);
//   show->SetBillFlag(0, tableId, billNumber);   // for this job only
//   show->SetRanQiDbD(0, 1, 1, 1);
//   show->Print(layout + " -2 -1", title, heads, rows, alignments, topNote, bottomNote, "",
//               preview, accountSet, doubleHeadNames, doubleHeadColumns, labels, values);
//   const bool printed = show->GetIsDaYin() == Variant::Int(1);
//
// or the same methods by name through the dispatch table (obj->Dispatch().Invoke(*obj, "Print",
// args)). layout is "<install>/Pelmarix/SysParameter/<account set>/<table>.sam": the job's page
// setups and printer file lie beside it, so its folder must exist. The number after " -" is the
// layout mode (2: the last row is the totals row; 1: a list); a job without one is refused with
// a message. Printing goes to the configured printer, or to a PDF file under
// <install>/Pelmarix/PrintFiles where there is none.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IShow {
 public:
  static constexpr std::string_view kIid = "IShow";
  virtual ~IShow() = default;

  // An older job entry: a1 "<program>.exe <layout path> -<mode>"; a5 is not read.
  virtual Variant show(const std::string& a1, const std::string& a2, const std::string& a3,
                       const std::string& a4, const std::string& a5) = 0;
  // a1 "<layout path> -<mode>[+<extra>]", a2 title, a3 heads (each closed by TAB), a4 rows (cells
  // closed by TAB, rows by "\t;"), a5 alignments ("1,4,2,"), a6 top note, a7 bottom note, a8 not
  // read, a9 preview (0 prints at once), a10 account set, a11 double-head captions (each closed by
  // ";"), a12 double-head columns (each closed by ","), a13 and a14 header labels and values
  // (each closed by "\t;").
  virtual Variant Print(const std::string& a1, const std::string& a2, const std::string& a3,
                        const std::string& a4, const std::string& a5, const std::string& a6,
                        const std::string& a7, const std::string& a8, int32_t a9, int32_t a10,
                        const std::string& a11, const std::string& a12, const std::string& a13,
                        const std::string& a14) = 0;
  // Overlay printing on pre-printed forms when the flag is 1 (a 16-bit value, widened).
  virtual Variant IsTaoDa(int32_t flag) = 0;
  // The overlay text.
  virtual Variant ShowStr(const std::string& text) = 0;
  // Print with a multi-head text a15.
  virtual Variant MulHeadPrint(const std::string& a1, const std::string& a2, const std::string& a3,
                               const std::string& a4, const std::string& a5, const std::string& a6,
                               const std::string& a7, const std::string& a8, int32_t a9,
                               int32_t a10, const std::string& a11, const std::string& a12,
                               const std::string& a13, const std::string& a14,
                               const std::string& a15) = 0;
  // The bill the next print runs mark as printed; the first argument is not read.
  virtual Variant SetBillFlag(int32_t first, int32_t tableId, int32_t billId) = 0;
  // The delivery-note layout with its text; the number is not read.
  virtual Variant SetDaWei(int32_t number, const std::string& text) = 0;
  // Integer: 1 once a print run has marked the bill of SetBillFlag as printed.
  virtual Variant GetIsDaYin() = 0;
  // The material-issue parts.
  virtual Variant SetRanQiDbD(int32_t a, int32_t b, int32_t c, int32_t d) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<IShow>()
                                                .Method("show", 1, &IShow::show)
                                                .Method("Print", 2, &IShow::Print)
                                                .Method("IsTaoDa", 3, &IShow::IsTaoDa)
                                                .Method("ShowStr", 4, &IShow::ShowStr)
                                                .Method("MulHeadPrint", 5, &IShow::MulHeadPrint)
                                                .Method("SetBillFlag", 6, &IShow::SetBillFlag)
                                                .Method("SetDaWei", 7, &IShow::SetDaWei)
                                                .Method("GetIsDaYin", 8, &IShow::GetIsDaYin)
                                                .Method("SetRanQiDbD", 9, &IShow::SetRanQiDbD)
                                                .Build();
    return table;
  }
};

}  // namespace koval
