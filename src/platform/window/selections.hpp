// The window's X selections: the clipboard that Ctrl+V reads, and what is dropped on the
// window (the XDND protocol), read on a connection to the display of the window's own,
// with an unmapped window of its own. SDL's clipboard waits for an owner that does not
// answer, holding the window up, then takes the clipboard over; it reads no large
// (incremental) transfer, and cuts text at its first NUL byte. SDL's drops come a line at
// a time, with the empty lines left out. Here a request is sent and its answer taken as it
// comes, from the event loop, so that the window goes on meanwhile; the clipboard is never
// owned, only asked; an answer that does not come within a few seconds is given up.
// Under another window system than X, SDL's clipboard and drops are used as they are.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::window::selections {

// How long an owner or a drop's source may take to answer.
constexpr std::chrono::seconds kPatience{3};

// SDL's window was created on the X display named `displayName`, as the X window
// `windowId`: the connection is opened, and drops on that window come to it (its own
// window stands in for SDL's, as XDND's proxy). Whether it could be opened.
bool Attach(const char* displayName, unsigned long windowId);

// The window is gone: the connection is closed, and what it waited for forgotten.
void Detach();

// Ctrl+V: asks the clipboard's owner for a file (opened as a dropped one is) or, failing
// that, for text (offered as "the clipboard"). The answer is handled by a later Pump, or
// given up as "the clipboard did not answer". While a request waits another is the same
// request. False when the window is not on X, so that the caller reads SDL's clipboard.
bool RequestClipboard();

// Handles what came on the connection, and gives up what waited too long. Cheap when
// nothing came.
void Pump();

// Whether an answer is awaited, so that the event loop looks again soon.
bool Busy();

// --- For the tests: the pure choices.

// The local files a text/uri-list names: `file:` URIs with no host, "localhost" or
// `hostname`, their %-escapes decoded; comment lines and other URIs are left out.
std::vector<std::string> LocalFiles(std::string_view uriList, std::string_view hostname);

// Of the types a clipboard owner or a drop's source offers, those to ask for, best first,
// as indexes into `offered`: a list of files, then UTF-8 text, then other text.
std::vector<std::size_t> TypesToAsk(const std::vector<std::string>& offered);

// Whether a type is a list of files.
bool IsFileList(std::string_view type);

// Latin-1 text (X's STRING) as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace platform::window::selections
