#include "print/CPressroomApp.h"

namespace koval::pressroom {

CPressroomApp::CPressroomApp() {
  InitInstance();
}

bool CPressroomApp::InitInstance() {
  m_job.TaoDa = 0;
  m_job.BillMode = 0;
  m_job.TableID = 0;
  m_job.BillID = 0;
  m_job.RanQi1 = 0;
  m_job.DaWei = 0;
  m_job.ShowText.clear();
  m_job.MulHeadText.clear();
  m_job.DaWeiText.clear();
  return true;
}

namespace {
CPressroomApp theApp;
}  // namespace

CPressroomApp& PressroomApp() {
  return theApp;
}

}  // namespace koval::pressroom
