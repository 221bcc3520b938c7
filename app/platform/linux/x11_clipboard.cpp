#include "platform/linux/x11_clipboard.hpp"

#include <poll.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "quorvel/core/utf8.hpp"

namespace clip2md::platform::linux_x11 {
namespace {

using quorvel::core::append_utf8;

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The names interned once per read; STRING is one of the predefined atoms.
enum AtomName : std::size_t { clipboard_atom, utf8_string_atom, incr_atom, property_atom };
constexpr std::array<std::string_view, 4> ATOM_NAMES = {
    "CLIPBOARD",
    "UTF8_STRING",
    "INCR",
    // Where the owner is asked to put the text, on our own window.
    "CLIP2MD_CLIPBOARD",
};
using Atoms = std::array<xcb_atom_t, ATOM_NAMES.size()>;

std::optional<Atoms> intern_atoms(xcb_connection_t* connection) {
    std::array<xcb_intern_atom_cookie_t, ATOM_NAMES.size()> cookies{};
    for (std::size_t i = 0; i < ATOM_NAMES.size(); ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(ATOM_NAMES[i].size()),
                                     ATOM_NAMES[i].data());
    }
    Atoms atoms{};
    bool complete = true;
    for (std::size_t i = 0; i < ATOM_NAMES.size(); ++i) {
        // Every reply is collected, so that none is left queued in the connection.
        XcbPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        if (reply) {
            atoms[i] = reply->atom;
        } else {
            complete = false;
        }
    }
    return complete ? std::optional<Atoms>(atoms) : std::nullopt;
}

// One read's conversation with the selection's owner, on a window of its own that nobody sees.
class SelectionRequestor {
  public:
    SelectionRequestor(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                       std::chrono::milliseconds time_limit)
        : connection_(connection),
          window_(xcb_generate_id(connection)),
          atoms_(atoms),
          deadline_(Clock::now() + time_limit) {
        // Property changes on the window are how the owner hands over a large text in pieces.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }

    std::string text() {
        std::optional<Property> answer = convert(atoms_[utf8_string_atom]);
        if (!answer) {
            // Older programs offer Latin-1 text only.
            answer = convert(XCB_ATOM_STRING);
        }
        if (!answer) {
            return std::string();
        }
        if (answer->type == atoms_[utf8_string_atom]) {
            return std::move(answer->bytes);
        }
        if (answer->type == XCB_ATOM_STRING) {
            // Strictly ISO 8859-1, byte for code point: not the pages' decoder, which reads
            // that label as windows-1252, as browsers do.
            std::string utf8;
            utf8.reserve(answer->bytes.size());
            for (const char byte : answer->bytes) {
                append_utf8(utf8, static_cast<unsigned char>(byte));
            }
            return utf8;
        }
        // An owner that holds no text (an image, say) may answer with its own kind of data.
        return std::string();
    }

  private:
    struct Property {
        xcb_atom_t type = XCB_NONE;
        std::string bytes;
    };

    // The owner's answer to a request for the text as target; nothing when it refuses, there
    // is no owner, or it stops answering.
    std::optional<Property> convert(xcb_atom_t target) {
        xcb_convert_selection(connection_, window_, atoms_[clipboard_atom], target,
                              atoms_[property_atom], XCB_CURRENT_TIME);
        XcbPtr<xcb_generic_event_t> notice = wait_for([&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window_ && notify.selection == atoms_[clipboard_atom];
        });
        if (!notice ||
            reinterpret_cast<const xcb_selection_notify_event_t*>(notice.get())->property ==
                XCB_NONE) {
            return std::nullopt;
        }
        std::optional<Property> property = take_property();
        if (property && property->type == atoms_[incr_atom]) {
            return take_in_pieces();
        }
        return property;
    }

    // A text too large for one property comes in pieces: each time we delete the property,
    // the owner writes the next piece into it, and an empty piece ends the text.
    std::optional<Property> take_in_pieces() {
        Property whole;
        for (;;) {
            XcbPtr<xcb_generic_event_t> written = wait_for([&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window_ && notify.atom == atoms_[property_atom] &&
                       notify.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!written) {
                return std::nullopt;
            }
            std::optional<Property> piece = take_property();
            if (!piece) {
                return std::nullopt;
            }
            if (piece->bytes.empty()) {
                return whole;
            }
            whole.type = piece->type;
            whole.bytes += piece->bytes;
        }
    }

    // Reads the property whole, then deletes it (which, during a transfer in pieces, asks the
    // owner for the next one).
    std::optional<Property> take_property() {
        // In units of 4 bytes, as the protocol counts: a megabyte per round trip.
        constexpr uint32_t CHUNK = 1U << 18;
        Property property;
        uint32_t offset = 0;
        for (;;) {
            XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 0, window_, atoms_[property_atom],
                                 XCB_GET_PROPERTY_TYPE_ANY, offset, CHUNK),
                nullptr));
            if (!reply) {
                return std::nullopt;
            }
            property.type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            property.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                  static_cast<std::size_t>(length));
            if (reply->bytes_after == 0) {
                break;
            }
            offset += static_cast<uint32_t>(length) / 4;
        }
        xcb_delete_property(connection_, window_, atoms_[property_atom]);
        xcb_flush(connection_);
        return property;
    }

    // The next event that the predicate accepts, others being dropped; nothing when none comes
    // before the read's deadline or the connection breaks.
    template <typename Predicate>
    XcbPtr<xcb_generic_event_t> wait_for(Predicate accepts) {
        xcb_flush(connection_);
        for (;;) {
            while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
                if (accepts(*event)) {
                    return event;
                }
            }
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
            if (xcb_connection_has_error(connection_) != 0 || left <= 0) {
                return nullptr;
            }
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&readable, 1, static_cast<int>(left));
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    const Atoms& atoms_;
    // One limit for the whole read, however many requests it takes.
    Clock::time_point deadline_;
};

}  // namespace

bool display_reachable() {
    const Connection connection(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(connection.get()) == 0;
}

std::optional<std::string> read_clipboard_text(std::chrono::milliseconds time_limit) {
    int screen_number = 0;
    // With DISPLAY unset or naming no reachable server, the connection is born broken.
    const Connection connection(xcb_connect(nullptr, &screen_number));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return std::nullopt;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return std::nullopt;
    }
    const std::optional<Atoms> atoms = intern_atoms(connection.get());
    if (!atoms) {
        return std::nullopt;
    }
    // The window goes with the connection.
    return SelectionRequestor(connection.get(), screens.data->root, *atoms, time_limit).text();
}

}  // namespace clip2md::platform::linux_x11
