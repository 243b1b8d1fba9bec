/*
 * Counts exact matches in a command log and builds the table that lets the fake dialog's four
 * methods be looked up by name.
 */
#include "tests/run/RunFakes.h"

#include <algorithm>

namespace kv {

int CommandLog::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

const MethodTable* FakeDialog::Methods() const {
    // Built on the first call and shared by all instances, since it holds member pointers and no
    // object.
    static const MethodTable t = MethodTable::Of<FakeDialog>()
                                     .Add("StartShowMessage", &FakeDialog::StartShowMessage)
                                     .Add("ShowMessageBox", &FakeDialog::ShowMessageBox)
                                     .Add("CallStart", &FakeDialog::CallStart)
                                     .Add("SetTrigger", &FakeDialog::SetTrigger);
    return &t;
}

}  // namespace kv
