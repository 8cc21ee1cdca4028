#pragma once
// What the game asks of the operating system: open a web address, quit, and which platform
// this is. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PlatformKind { android, ios, other };

// "android", "ios" or "other".
std::string_view platform_kind_name(PlatformKind kind);

// True for an address we are willing to hand to the system: a scheme ("https:", "market:"),
// no spaces or control characters, and nothing that could read as a command-line option.
bool is_openable_address(std::string_view address);

class Platform {
 public:
  explicit Platform(PlatformKind kind = PlatformKind::other) : kind_(kind) {}
  virtual ~Platform() = default;

  // The platform the game believes it runs on (the desktop can emulate a phone's).
  PlatformKind kind() const { return kind_; }
  void set_kind(PlatformKind kind) { kind_ = kind; }

  // Asks the system to open `address` in its browser or store app. Returns false (and logs a
  // warning) when the address is refused or the system could not be asked.
  virtual bool open_url(std::string_view address) = 0;

  // Whether the app may end itself here: a phone's app is left by its home button, a web page
  // by closing its tab. The desktop can, unless it plays a phone.
  virtual bool can_quit() const { return kind_ == PlatformKind::other; }
  // Asks the app to end after the current frame.
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  PlatformKind kind_;
  bool quit_requested_ = false;
};

// The desktop: addresses go to xdg-open, started directly (no shell) with the address as its
// one argument.
class DesktopPlatform final : public Platform {
 public:
  using Platform::Platform;
  bool open_url(std::string_view address) override;
};

// A phone's browser: only web pages (http and https) open, each in a new tab.
class BrowserPlatform final : public Platform {
 public:
  using Platform::Platform;
  bool open_url(std::string_view address) override;
  bool can_quit() const override { return false; }
};

// The platform the game runs on when it plays for real.
#if defined(__EMSCRIPTEN__)
using SystemPlatform = BrowserPlatform;
#else
using SystemPlatform = DesktopPlatform;
#endif

// Records the addresses instead of opening them: for tests and headless runs.
class RecordingPlatform final : public Platform {
 public:
  using Platform::Platform;
  bool open_url(std::string_view address) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace engine
