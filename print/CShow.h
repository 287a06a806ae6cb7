#pragma once
// The print object "Pressroom.Show": the job methods fill the library's print job and run the
// print dialog, returning when it closes. The setters leave their values for the following jobs,
// except the bill to mark (SetBillFlag) and the delivery-note layout (SetDaWei), which hold for
// the next job only; the printed mark (GetIsDaYin) stays readable after it.
#include "platform/com/Object.h"
#include "print/IShow.h"
#include "print/PrintJob.h"

namespace koval::pressroom {

class CShow : public com::Component<IShow> {
 public:
  CShow();

  Variant show(const std::string& a1, const std::string& a2, const std::string& a3,
               const std::string& a4, const std::string& a5) override;
  Variant Print(const std::string& a1, const std::string& a2, const std::string& a3,
                const std::string& a4, const std::string& a5, const std::string& a6,
                const std::string& a7, const std::string& a8, int32_t a9, int32_t a10,
                const std::string& a11, const std::string& a12, const std::string& a13,
                const std::string& a14) override;
  Variant IsTaoDa(int32_t flag) override;
  Variant ShowStr(const std::string& text) override;
  Variant MulHeadPrint(const std::string& a1, const std::string& a2, const std::string& a3,
                       const std::string& a4, const std::string& a5, const std::string& a6,
                       const std::string& a7, const std::string& a8, int32_t a9, int32_t a10,
                       const std::string& a11, const std::string& a12, const std::string& a13,
                       const std::string& a14, const std::string& a15) override;
  Variant SetBillFlag(int32_t first, int32_t tableId, int32_t billId) override;
  Variant SetDaWei(int32_t number, const std::string& text) override;
  Variant GetIsDaYin() override;
  Variant SetRanQiDbD(int32_t a, int32_t b, int32_t c, int32_t d) override;

  // The local date as the job keeps it.
  static std::string TodayText();

 private:
  struct JobArguments {
    const std::string& command;
    const std::string& title;
    const std::string& heads;
    const std::string& rows;
    const std::string& alignments;
    const std::string& topNote;
    const std::string& bottomNote;
    const std::string& spare;
    int32_t preview;
    int32_t accountSet;
    const std::string& doubleHeadNames;
    const std::string& doubleHeadColumns;
    const std::string& headLabels;
    const std::string& headValues;
    const std::string& mulHeadText;
  };
  void RunJob(const JobArguments& args);
  // Runs the print dialog; false (after telling) where no dialog can be shown.
  static bool RunDialog(PrintJob& job, const std::string& settingsPath, int mode);

  PrintJob& m_job;
};

}  // namespace koval::pressroom
