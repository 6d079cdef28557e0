// COM on the program's one thread: a single-threaded apartment opened by OleInitialize, as
// drag and drop and the clipboard need, once for the thread's life.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace plexidune::automation::com {

// Opens the apartment on the calling thread unless it is open already; the first call
// decides, and the apartment stays open until the program ends, so that a reference
// released on the way out still finds COM there. False when COM cannot be started.
bool initialize();

// A string handed over as a BSTR, freed when it goes.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text);
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const { return b_; }
  BSTR* put() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  std::u16string text() const;

 private:
  BSTR b_ = nullptr;
};

// The text of a BSTR (a null BSTR is the empty string).
std::u16string fromBstr(BSTR b);
// A new BSTR holding `text`, which may contain NUL characters.
BSTR toBstr(std::u16string_view text);
// What the system says about `hr`, without the final full stop and line break; empty when
// it says nothing.
std::u16string systemMessage(HRESULT hr);

}  // namespace plexidune::automation::com
