#pragma once

#include <stdexcept>
#include <string>

// The one error type of the program. It carries the exact German message the
// user sees (platform/messages.h); the window's guard shows it in the error box.
class KubelnError : public std::runtime_error {
  public:
    explicit KubelnError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    // The whole message: what() would stop at a NUL inside a field's text.
    std::string Message() const { return message_; }

  private:
    std::string message_;
};

// The text the error box shows: a period is appended when the message's last
// character sorts after '.' (letters and digits do; '.' itself does not).
std::string ReportText(const std::string& message);

// The message of the exception being handled (call it inside a catch
// block). Errors of our own carry their German text; memory running out is
// "Speicher reicht nicht aus"; anything else is a fault of the program or its
// libraries and is named as such rather than shown in English.
std::string CurrentErrorMessage();
