#pragma once
// The outcome of a middle-tier call besides its answer, as a COM caller saw the HRESULT: a
// server marks the call it is serving as failed when its work did not complete (no connection, a
// statement or the commit refused), whatever the answer says. Calls nest (a server calling
// another object during its own call): each call has its own status, and an inner failure does
// not fail the outer call. The status is written the moment the server fails the call, so it
// can be read as soon as the method has returned, even inside the expression that made the call.
//
//   Variant number = bills->SaveBillData(...);
//   if (bills.Failed()) ...            // the save did not complete
namespace koval::com {

enum class CallStatus { Succeeded, Failed };

// A call in progress on this thread, from its start to its end. Its outcome is kept in *status
// when given (reset to Succeeded at the start), else in the scope itself.
class CallScope {
 public:
  explicit CallScope(CallStatus* status = nullptr);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  CallStatus Status() const { return *status_; }

 private:
  CallStatus own_ = CallStatus::Succeeded;
  CallStatus* status_;
  CallStatus* outer_;
};

// Marks the call this thread is serving as failed (nothing happens outside a call).
void FailCall();

}  // namespace koval::com
