#pragma once
// Between the cases of one process: the windows, dialogs and popups a case left shown are closed
// and deleted before the next case starts, so that nothing of one case can take the next one's
// keys, clicks or focus. Each is named in the output beside the case that left it.
namespace koval::test {

// Installs the check after every case. Call after InitGoogleTest.
void CloseWindowsLeftOpenAfterEachCase();

}  // namespace koval::test
