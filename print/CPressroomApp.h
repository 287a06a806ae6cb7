#pragma once
// The application object of the Pressroom library: the one print-job state of the loaded
// library, which every print object, the print dialog, the preview window, the drawers and the
// setting pages share. Nothing resets it between jobs: a job method overwrites what it sets and
// the rest keeps the last job's value, so one job runs at a time in a process.
#include "print/PrintJob.h"

namespace koval::pressroom {

class CPressroomApp {
 public:
  CPressroomApp();

  // The library's start: the flags a client sets per job start cleared.
  bool InitInstance();

  PrintJob m_job;
};

// Made when the library is loaded.
CPressroomApp& PressroomApp();

}  // namespace koval::pressroom
