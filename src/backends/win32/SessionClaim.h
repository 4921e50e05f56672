#pragma once

#include "backends/win32/MessageFilter.h"
#include "backends/win32/WindowBase.h"

#include <functional>

namespace dorvinex::win32 {

// One clock per session: a named mutex in the session's namespace marks the running clock, and
// a message-only window of that clock takes the requests of later starts and answers them. A
// start that finds the mutex held but no clock that answers within a second (another program
// holds a mutex of that name) says so on stderr and runs.
class SessionClaim final : public WindowBase {
public:
    // Claims the session for this clock or, when another clock holds it, asks that one into
    // view. While the claim is held, onAsked runs for every later start's request, also from a
    // start that is not elevated when this clock is.
    explicit SessionClaim(std::function<void()> onAsked,
                          AdmitMessage admit = admitFromLowerIntegrity);
    ~SessionClaim();
    SessionClaim(const SessionClaim&) = delete;
    SessionClaim& operator=(const SessionClaim&) = delete;

    // Whether this is the session's clock.
    bool held() const { return claimed; }

    // A later start's request to come into view; only windows of this class receive it.
    static constexpr UINT comeIntoView = WM_APP + 16;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Whether a clock that holds the claim answered the request.
    bool askTheOthers() const;

    HANDLE mutex = nullptr;
    bool claimed = false;
    std::function<void()> asked;
};

} // namespace dorvinex::win32
