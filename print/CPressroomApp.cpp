/*
 * Keeps one application object that clears job settings during static initialisation; other files'
 * static initialisers must not call PressroomApp().
 */
#include "print/CPressroomApp.h"

namespace koval::pressroom {

CPressroomApp::CPressroomApp() {
  InitInstance();
}

bool CPressroomApp::InitInstance() {
  m_job.ForgetOneJobSettings();
  m_job.TaoDa = 0;
  m_job.RanQi1 = 0;
  m_job.ShowText.clear();
  m_job.MulHeadText.clear();
  return true;
}

namespace {
CPressroomApp theApp;
}  // namespace

CPressroomApp& PressroomApp() {
  return theApp;
}

}  // namespace koval::pressroom
