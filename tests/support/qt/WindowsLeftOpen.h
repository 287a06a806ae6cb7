#pragma once
// Between the cases of one process: the windows, dialogs and popups a case left shown are closed
// and deleted before the next case starts, so that nothing of one case can take the next one's
// keys, clicks or focus. Each is named in the output beside the case that left it.
namespace koval::test {

// Installs the check after every case. Call after InitGoogleTest.
void CloseWindowsLeftOpenAfterEachCase();

// How many cases of this process have ended. What a case leaves waiting on the event loop (a
// watcher for a dialog the code may run) takes the count when it is set and stops, without a
// word, once it has moved on: it belongs to its case, and never acts in a later case nor fails it.
int CasesEnded();

}  // namespace koval::test
