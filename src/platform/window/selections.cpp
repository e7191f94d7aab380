// A selection is read as the X conventions say: the requestor asks the owner to convert
// it to a type into a property of the requestor's window, and the owner answers with a
// SelectionNotify. A large value comes incrementally (INCR): each piece is put in the
// property, and deleting it asks for the next, until an empty piece ends it. A request is
// stamped with a time from the server (a property appended to nothing), so that a late
// answer to an earlier request is told apart. Drops: SDL's window names this connection's
// window as its XDND proxy, so that sources talk to it and SDL never answers them; the
// dropped data is then a selection like the clipboard. Whatever the answer holds is kept
// whole, NUL bytes too, up to one byte past the pattern limit, so that the reader tells
// the right line and refuses a larger one for its size; the rest of a larger answer is
// taken off the property and dropped, so that its owner can finish.
#include "platform/window/selections.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "platform/files.hpp"
#include "platform/window/session.hpp"
#include "platform/window/user_files.hpp"

namespace platform::window::selections {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMostBytes = files::kPatternBytes + 1;
constexpr long kXdndVersion = 5;

// The type names asked for, best first; the index is the preference.
constexpr std::string_view kTypes[] = {
    "text/uri-list", "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING", "TEXT",
};
constexpr std::size_t kTypeCount = std::size(kTypes);

enum AtomName : std::size_t {
    kClipboard,
    kTargets,
    kIncr,
    kXdndAware,
    kXdndProxy,
    kXdndEnter,
    kXdndPosition,
    kXdndStatus,
    kXdndLeave,
    kXdndDrop,
    kXdndFinished,
    kXdndSelection,
    kXdndTypeList,
    kXdndActionCopy,
    kClipboardProperty,
    kDropProperty,
    kTimeProperty,
    kAtomCount
};
const char* const kAtomNames[kAtomCount] = {
    "CLIPBOARD",    "TARGETS",      "INCR",          "XdndAware",      "XdndProxy",      "XdndEnter",
    "XdndPosition", "XdndStatus",   "XdndLeave",     "XdndDrop",       "XdndFinished",   "XdndSelection",
    "XdndTypeList", "XdndActionCopy", "LIFE_CLIPBOARD", "LIFE_DROP",  "LIFE_TIME",
};

Display* display = nullptr;
Window own = 0;          // this connection's unmapped window
Window target = 0;       // SDL's window, the drops' target
bool onX = false;        // SDL's window is on X (even if this connection failed)
Atom atoms[kAtomCount];
Atom typeAtoms[kTypeCount];

// --- One selection asked for: the stages of its answer.

enum class Stage { Idle, Stamping, Asking, Pieces, Draining };

struct Request {
    Stage stage = Stage::Idle;
    Atom selection = 0;
    Atom property = 0;
    Time time = CurrentTime;
    bool askingTargets = false;
    std::vector<Atom> types;  // still to ask for, best first; the first is asked now
    Atom answerType = 0;      // the type of the value being taken
    std::string bytes;
    bool over = false;  // more than kMostBytes came
    Clock::time_point deadline{};
};

Request clipboard;
Request drop;

// The drag going on over the window, and the source of the drop being read.
struct Drag {
    Window source = 0;
    std::vector<Atom> types;
};
Drag drag;
Window dropSource = 0;

void Renew(Request& request) { request.deadline = Clock::now() + kPatience; }

void Reset(Request& request) { request = Request{}; }

std::string TypeName(Atom type) {
    for (std::size_t i = 0; i < kTypeCount; ++i) {
        if (typeAtoms[i] == type) return std::string(kTypes[i]);
    }
    return "";
}

// The types of `offered` to ask for, best first.
std::vector<Atom> ToAsk(const std::vector<Atom>& offered) {
    std::vector<std::string> names;
    for (Atom type : offered) names.push_back(TypeName(type));
    std::vector<Atom> chosen;
    for (std::size_t index : TypesToAsk(names)) chosen.push_back(offered[index]);
    return chosen;
}

// A property's value, taken off a window.
struct Value {
    bool read = false;
    Atom type = 0;
    int format = 0;
    std::string bytes;         // format 8
    std::vector<Atom> items;   // format 32
    bool more = false;         // longer than asked for
};

Value ReadProperty(Window window, Atom property, std::size_t mostBytes, bool take) {
    Value value;
    unsigned char* data = nullptr;
    unsigned long count = 0;
    unsigned long after = 0;
    long longs = static_cast<long>((mostBytes + 3) / 4);
    if (XGetWindowProperty(display, window, property, 0, longs, take ? True : False, AnyPropertyType, &value.type,
                           &value.format, &count, &after, &data) != Success) {
        return value;
    }
    value.read = true;
    value.more = after > 0;
    if (data != nullptr) {
        if (value.format == 8) {
            value.bytes.assign(reinterpret_cast<const char*>(data), std::min<std::size_t>(count, mostBytes));
            if (count > mostBytes) value.more = true;
        } else if (value.format == 32) {
            // Xlib hands 32-bit items over as longs.
            const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
            value.items.assign(items, items + count);
        }
        XFree(data);
    }
    // Taken whole, the property is gone; taken in part, the rest goes too.
    if (take && value.more) XDeleteProperty(display, window, property);
    return value;
}

void SendXdnd(Window to, Atom type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(target);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, to, False, NoEventMask, &event);
}

void FinishDrop(bool accepted) {
    if (dropSource != 0) {
        SendXdnd(dropSource, atoms[kXdndFinished], accepted ? 1 : 0,
                 accepted ? static_cast<long>(atoms[kXdndActionCopy]) : 0, 0, 0);
        XFlush(display);
    }
    dropSource = 0;
}

// --- What the answers come to.

void Ask(Request& request, Atom type) {
    request.stage = Stage::Asking;
    request.bytes.clear();
    request.over = false;
    request.answerType = 0;
    XConvertSelection(display, request.selection, type, request.property, own, request.time);
    XFlush(display);
    Renew(request);
}

// The next type, if any is left; false when none is.
bool AskNext(Request& request) {
    if (!request.types.empty()) request.types.erase(request.types.begin());
    if (request.types.empty()) return false;
    Ask(request, request.types.front());
    return true;
}

std::string Hostname() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

// The text the answer holds, as UTF-8 but for a NUL or a byte that is not, kept as they are.
std::string Text(const Request& request) {
    std::string text = request.answerType == XA_STRING ? Latin1ToUtf8(request.bytes) : request.bytes;
    if (text.size() > kMostBytes) text.resize(kMostBytes);
    return text;
}

// A whole answer (or its first kMostBytes) has come for `request`: a file is opened, text
// offered. False when it held nothing to open, so that the next type is asked for.
bool Use(const Request& request, std::string_view shownText) {
    if (IsFileList(TypeName(request.types.front()))) {
        std::vector<std::string> paths = LocalFiles(request.bytes, Hostname());
        if (paths.empty()) return false;
        // One at a time: of several files, the first.
        user_files::OfferDropped(paths.front().c_str());
        return true;
    }
    std::string text = Text(request);
    if (text.empty()) return false;
    user_files::OfferText(text, shownText);
    return true;
}

// Nothing (more) to ask for, for want of anything to open.
void NothingThere(Request& request) {
    bool isDrop = &request == &drop;
    Reset(request);
    if (isDrop) {
        FinishDrop(false);
        session::ShowMessage("the drop holds no file or text to open");
    } else {
        session::ShowMessage("the clipboard holds no text to paste");
    }
}

void Answered(Request& request) {
    bool isDrop = &request == &drop;
    if (Use(request, isDrop ? "the dropped text" : "the clipboard")) {
        if (isDrop) FinishDrop(true);
        // What is left of a larger answer is taken off before the request ends.
        if (request.over && request.stage == Stage::Pieces) {
            request.stage = Stage::Draining;
            Renew(request);
        } else {
            Reset(request);
        }
        return;
    }
    if (!AskNext(request)) NothingThere(request);
}

void Refused(Request& request) {
    if (request.askingTargets) {
        // An owner that lists no types: text, as every owner gives it.
        request.askingTargets = false;
        request.types = {typeAtoms[1], XA_STRING};
        Ask(request, request.types.front());
        return;
    }
    if (!AskNext(request)) NothingThere(request);
}

void GiveUp(Request& request) {
    bool isDrop = &request == &drop;
    bool draining = request.stage == Stage::Draining;
    Reset(request);
    if (draining) return;  // its answer was used already
    if (isDrop) {
        FinishDrop(false);
        session::ShowMessage("the drop's source did not answer");
    } else {
        session::ShowMessage("the clipboard did not answer");
    }
}

// The owner's list of types has come.
void TargetsCame(Request& request, const Value& value) {
    request.askingTargets = false;
    request.types = ToAsk(value.items);
    if (request.types.empty()) {
        NothingThere(request);
        return;
    }
    Ask(request, request.types.front());
}

// --- The events.

Request* RequestFor(Atom property) {
    if (property == clipboard.property && clipboard.stage != Stage::Idle) return &clipboard;
    if (property == drop.property && drop.stage != Stage::Idle) return &drop;
    return nullptr;
}

void OnSelectionNotify(const XSelectionEvent& event) {
    Request* request = nullptr;
    for (Request* candidate : {&clipboard, &drop}) {
        if (candidate->stage == Stage::Asking && candidate->selection == event.selection &&
            (event.time == candidate->time || event.time == CurrentTime)) {
            request = candidate;
        }
    }
    if (request == nullptr) return;  // an answer given up already
    Atom asked = request->askingTargets ? atoms[kTargets] : request->types.front();
    if (event.target != asked) return;
    if (event.property == None) {
        Refused(*request);
        return;
    }
    if (request->askingTargets) {
        Value value = ReadProperty(own, request->property, 64 * 1024, true);
        if (!value.read || value.format != 32 || value.type == atoms[kIncr]) {
            Refused(*request);
        } else {
            TargetsCame(*request, value);
        }
        return;
    }
    Value value = ReadProperty(own, request->property, kMostBytes, true);
    if (!value.read) {
        Refused(*request);
        return;
    }
    request->answerType = value.type;
    if (value.type == atoms[kIncr]) {
        // Its pieces come as the property is put again; taking it off asked for the first.
        request->stage = Stage::Pieces;
        Renew(*request);
        return;
    }
    request->bytes = std::move(value.bytes);
    request->over = value.more;
    Answered(*request);
}

void OnPiece(Request& request) {
    std::size_t room = kMostBytes > request.bytes.size() ? kMostBytes - request.bytes.size() : 0;
    // Draining, each piece is taken off unread.
    Value value = ReadProperty(own, request.property, request.stage == Stage::Draining ? 0 : room, true);
    if (request.stage == Stage::Draining) {
        if (!value.more) Reset(request);  // the empty piece: the owner is done
        else Renew(request);
        return;
    }
    if (!value.read) {
        GiveUp(request);
        return;
    }
    Renew(request);
    if (request.answerType == atoms[kIncr]) request.answerType = value.type;
    if (value.bytes.empty() && !value.more) {
        Answered(request);
        return;
    }
    request.bytes += value.bytes;
    if (value.more || request.bytes.size() >= kMostBytes) {
        request.over = true;
        Answered(request);  // drains the rest
    }
}

void OnPropertyNotify(const XPropertyEvent& event) {
    if (event.window != own || event.state != PropertyNewValue) return;
    if (event.atom == atoms[kTimeProperty]) {
        if (clipboard.stage != Stage::Stamping) return;
        clipboard.time = event.time;
        clipboard.askingTargets = true;
        clipboard.stage = Stage::Asking;
        XConvertSelection(display, clipboard.selection, atoms[kTargets], clipboard.property, own, clipboard.time);
        XFlush(display);
        Renew(clipboard);
        return;
    }
    Request* request = RequestFor(event.atom);
    if (request != nullptr && (request->stage == Stage::Pieces || request->stage == Stage::Draining)) {
        OnPiece(*request);
    }
}

// The types a drag offers: three in the message, or a list on the source's window.
std::vector<Atom> OfferedTypes(const XClientMessageEvent& enter) {
    std::vector<Atom> offered;
    if (enter.data.l[1] & 1) {
        Value list = ReadProperty(static_cast<Window>(enter.data.l[0]), atoms[kXdndTypeList], 64 * 1024, false);
        if (list.read && list.format == 32) offered = list.items;
    } else {
        for (int i = 2; i <= 4; ++i) {
            if (enter.data.l[i] != None) offered.push_back(static_cast<Atom>(enter.data.l[i]));
        }
    }
    return offered;
}

void OnClientMessage(const XClientMessageEvent& message) {
    if (message.format != 32) return;
    Window source = static_cast<Window>(message.data.l[0]);
    Atom type = message.message_type;
    if (type == atoms[kXdndEnter]) {
        drag.source = source;
        drag.types = ToAsk(OfferedTypes(message));
    } else if (type == atoms[kXdndPosition]) {
        bool accept = source == drag.source && !drag.types.empty() && drop.stage == Stage::Idle;
        SendXdnd(source, atoms[kXdndStatus], accept ? 1 : 0, 0, 0,
                 accept ? static_cast<long>(atoms[kXdndActionCopy]) : 0);
        XFlush(display);
    } else if (type == atoms[kXdndLeave]) {
        if (source == drag.source) drag = Drag{};
    } else if (type == atoms[kXdndDrop]) {
        bool usable = source == drag.source && !drag.types.empty() && drop.stage == Stage::Idle;
        std::vector<Atom> types = drag.types;
        drag = Drag{};
        if (!usable) {
            SendXdnd(source, atoms[kXdndFinished], 0, 0, 0, 0);
            XFlush(display);
            return;
        }
        dropSource = source;
        drop.selection = atoms[kXdndSelection];
        drop.property = atoms[kDropProperty];
        drop.time = static_cast<Time>(message.data.l[2]);
        drop.types = std::move(types);
        Ask(drop, drop.types.front());
    }
}

void Handle(const XEvent& event) {
    switch (event.type) {
        case SelectionNotify: OnSelectionNotify(event.xselection); break;
        case PropertyNotify: OnPropertyNotify(event.xproperty); break;
        case ClientMessage: OnClientMessage(event.xclient); break;
        default: break;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file: URI, or nothing when it names another host or is no such URI.
std::optional<std::string> LocalPath(std::string_view uri, std::string_view hostname) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(uri[i])) != kScheme[i]) return std::nullopt;
    }
    uri.remove_prefix(kScheme.size());
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        std::size_t slash = uri.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        std::string_view host = uri.substr(0, slash);
        if (!host.empty() && host != "localhost" && host != hostname) return std::nullopt;
        uri.remove_prefix(slash);
    }
    if (!uri.starts_with('/')) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 && HexDigit(uri[i + 2]) >= 0) {
            path += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
            i += 2;
        } else {
            path += uri[i];
        }
    }
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace

bool Attach(const char* displayName, unsigned long windowId) {
    onX = true;
    target = static_cast<Window>(windowId);
    if (display == nullptr) {
        display = XOpenDisplay(displayName);
        if (display == nullptr) return false;
        XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False, atoms);
        const char* typeNames[kTypeCount];
        std::string names[kTypeCount];
        for (std::size_t i = 0; i < kTypeCount; ++i) {
            names[i] = std::string(kTypes[i]);
            typeNames[i] = names[i].c_str();
        }
        XInternAtoms(display, const_cast<char**>(typeNames), kTypeCount, False, typeAtoms);
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        own = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
        long version = kXdndVersion;
        unsigned long self = own;
        XChangeProperty(display, own, atoms[kXdndAware], XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&version), 1);
        // A proxy names itself, so that a source can tell it is one.
        XChangeProperty(display, own, atoms[kXdndProxy], XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&self), 1);
    }
    unsigned long proxy = own;
    XChangeProperty(display, target, atoms[kXdndProxy], XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&proxy), 1);
    XFlush(display);
    return true;
}

void Detach() {
    onX = false;
    if (display == nullptr) return;
    FinishDrop(false);
    Reset(clipboard);
    Reset(drop);
    drag = Drag{};
    XCloseDisplay(display);
    display = nullptr;
    own = 0;
    target = 0;
}

bool RequestClipboard() {
    if (!onX) return false;
    if (display == nullptr) {
        session::ShowMessage("cannot read the clipboard: no second connection to the display could be opened");
        return true;
    }
    // Its answer is on its way, or the rest of a larger one is still being taken off.
    if (clipboard.stage != Stage::Idle) return true;
    Reset(clipboard);
    clipboard.selection = atoms[kClipboard];
    clipboard.property = atoms[kClipboardProperty];
    if (XGetSelectionOwner(display, clipboard.selection) == None) {
        session::ShowMessage("the clipboard holds no text to paste");
        return true;
    }
    // Appending nothing to a property of its own window gets the server's time.
    clipboard.stage = Stage::Stamping;
    XChangeProperty(display, own, atoms[kTimeProperty], XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(display);
    Renew(clipboard);
    return true;
}

void Pump() {
    if (display == nullptr) return;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Handle(event);
        if (display == nullptr) return;
    }
    Clock::time_point now = Clock::now();
    for (Request* request : {&clipboard, &drop}) {
        if (request->stage != Stage::Idle && now >= request->deadline) GiveUp(*request);
    }
}

bool Busy() { return display != nullptr && (clipboard.stage != Stage::Idle || drop.stage != Stage::Idle); }

// --- The pure choices.

std::vector<std::string> LocalFiles(std::string_view uriList, std::string_view hostname) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        std::size_t end = uriList.find_first_of("\r\n");
        std::string_view line = uriList.substr(0, end);
        uriList.remove_prefix(end == std::string_view::npos ? uriList.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = LocalPath(line, hostname)) paths.push_back(std::move(*path));
    }
    return paths;
}

std::vector<std::size_t> TypesToAsk(const std::vector<std::string>& offered) {
    std::vector<std::size_t> chosen;
    for (std::string_view type : kTypes) {
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (offered[i] == type) {
                chosen.push_back(i);
                break;
            }
        }
    }
    return chosen;
}

bool IsFileList(std::string_view type) { return type == kTypes[0]; }

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string text;
    text.reserve(latin1.size());
    for (char c : latin1) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace platform::window::selections
