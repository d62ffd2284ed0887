/*
 * Works a web view from the outside: scripts run in its page, clicks go through the real pointer,
 * and pixels are read back from the screen. Asynchronous steps become blocking calls that pump
 * events until they are done or time out. To judge the marks, a picture of the view is sorted by
 * colour, pixels of one colour are grouped into boxes, and these are compared with the element
 * boxes the page reports, both in view coordinates. The comparisons return text, which is empty
 * when nothing is wrong.
 */
#include "tests/gui/browser/page_driving.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

std::string evaluateIn(WebKitWebView* view, const std::string& script, const char* world) {
    // Shared with the callback, which may still come after a timed-out wait.
    using Result = std::shared_ptr<std::optional<std::string>>;
    auto result = std::make_shared<std::optional<std::string>>();
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, world, nullptr, nullptr,
        [](GObject* source, GAsyncResult* outcome, gpointer data) {
            // Takes over the heap copy of the shared pointer made for this call, so it is freed on
            // the error path as well.
            const std::unique_ptr<Result> text(static_cast<Result*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), outcome, &error);
            // A script that fails does not throw here: its message comes back as a result starting
            // with "error: ". Only a wait without any result throws.
            if (value == nullptr) {
                **text = std::string("error: ") + error->message;
                g_error_free(error);
                return;
            }
            gchar* string = jsc_value_to_string(value);
            **text = string;
            g_free(string);
            g_object_unref(value);
        },
        new Result(result));
    if (!waitFor([&] { return result->has_value(); }, pageTimeout))
        throw std::runtime_error("script gave no result");
    return **result;
}

wxPoint screenPointOf(GtkWidget* widget, std::optional<wxPoint> at) {
    GtkAllocation size;
    gtk_widget_get_allocation(widget, &size);
    const wxPoint inWidget = at.value_or(wxPoint(size.width / 2, size.height / 2));
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, originX = 0, originY = 0;
    // The point is first moved into the toplevel's coordinates, then the origin of the toplevel's
    // GdkWindow on the screen is added: (10, 40) in a window at (300, 200) gives (310, 240). The
    // toplevel must be realized, as it has no GdkWindow before.
    gtk_widget_translate_coordinates(widget, toplevel, inWidget.x, inWidget.y, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
    return {originX + x, originY + y};
}

void clickRealPointer(GtkWidget* widget, std::optional<wxPoint> at) {
    // A hidden widget keeps its last place, where the click would land on whatever is there now.
    if (!gtk_widget_is_visible(widget)) throw std::runtime_error("the widget to click is not shown");
    // A bar that has just appeared slides in; the click waits until the widget stays in one place.
    wxPoint target = screenPointOf(widget, at);
    // Two readings in a row must equal the one before them, and a single move starts the count
    // again, so the click comes after 120 ms of rest at the earliest.
    for (int settled = 0; settled < 2;) {
        pumpEvents(60ms);
        const wxPoint now = screenPointOf(widget, at);
        settled = now == target ? settled + 1 : 0;
        target = now;
    }
    wxUIActionSimulator pointer;
    pointer.MouseMove(target);
    // Lets the toolkit handle the motion first, so the press finds the pointer already over the
    // widget.
    pumpEvents(50ms);
    pointer.MouseClick();
    pumpEvents(50ms);
}

void rightClickRealPointer(wxPoint onScreen) {
    wxUIActionSimulator pointer;
    pointer.MouseMove(onScreen);
    pumpEvents(100ms);
    // Press and release are sent apart, with events handled between them, so a menu that opens on
    // the press is there before the button comes up.
    pointer.MouseDown(wxMOUSE_BTN_RIGHT);
    pumpEvents(50ms);
    pointer.MouseUp(wxMOUSE_BTN_RIGHT);
    pumpEvents(100ms);
}

namespace {

// The view as the screen shows it, row by row, three bytes a pixel; empty when it cannot be read.
struct ViewPixels {
    int width = 0;
    int height = 0;
    std::vector<guchar> rgb;
    // Rows are packed without padding: in a view 100 pixels wide, column 2 of row 1 starts at byte
    // (100 + 2) * 3 = 306. The column and row must lie inside the picture.
    const guchar* at(int column, int row) const { return &rgb[(row * width + column) * 3]; }
};

ViewPixels viewPixelsOnScreen(WebKitWebView* webView) {
    GtkWidget* widget = GTK_WIDGET(webView);
    const wxPoint corner = screenPointOf(widget, wxPoint(0, 0));
    // Taken from the root window and not from the view's own, so that whatever is drawn over the
    // view is in the picture too.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), corner.x, corner.y,
                                                 gtk_widget_get_allocated_width(widget),
                                                 gtk_widget_get_allocated_height(widget));
    ViewPixels pixels;
    if (shot == nullptr) return pixels;
    pixels.width = gdk_pixbuf_get_width(shot);
    pixels.height = gdk_pixbuf_get_height(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* data = gdk_pixbuf_get_pixels(shot);
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column) {
            // The pixbuf may pad its rows and carry an alpha channel, so the offset uses its own
            // stride and channel count, and just the three colour bytes are copied.
            const guchar* pixel = data + row * stride + column * channels;
            pixels.rgb.insert(pixels.rgb.end(), pixel, pixel + 3);
        }
    g_object_unref(shot);
    return pixels;
}

enum class MarkColour { none, stop, target };

// Each channel may be off by 6. The two colours lie much further apart (red 0xc6 against 0x0a), so
// no pixel can match both.
MarkColour markColourOf(const guchar* pixel) {
    const auto near = [pixel](int r, int g, int b) {
        return std::abs(pixel[0] - r) <= 6 && std::abs(pixel[1] - g) <= 6 && std::abs(pixel[2] - b) <= 6;
    };
    if (near(0xc6, 0x28, 0x28)) return MarkColour::stop;
    if (near(0x0a, 0x7d, 0x2c)) return MarkColour::target;
    return MarkColour::none;
}

}  // namespace

MarkColours markColoursOnScreen(WebKitWebView* webView) {
    const ViewPixels pixels = viewPixelsOnScreen(webView);
    MarkColours found;
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column) {
            const MarkColour colour = markColourOf(pixels.at(column, row));
            found.red = found.red || colour == MarkColour::stop;
            found.green = found.green || colour == MarkColour::target;
        }
    return found;
}

// Scans row by row. The first unseen pixel of a mark colour starts a flood fill that gathers its
// patch, and the patch counts as a mark if it is large and solid enough. A second pass then joins
// the pieces of marks that were cut apart. A picture that could not be read has no rows and gives
// no marks.
std::vector<MarkOnScreen> marksOnScreen(WebKitWebView* webView) {
    const ViewPixels pixels = viewPixelsOnScreen(webView);
    std::vector<MarkOnScreen> marks;
    std::vector<bool> seen(static_cast<size_t>(pixels.width) * pixels.height);
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0; column < pixels.width; ++column) {
            const MarkColour colour = markColourOf(pixels.at(column, row));
            if (colour == MarkColour::none || seen[row * pixels.width + column]) continue;
            // The patch of that colour the pixel is in, its neighbours found side by side.
            std::vector<std::pair<int, int>> patch;
            std::vector<std::pair<int, int>> waiting{{column, row}};
            seen[row * pixels.width + column] = true;
            while (!waiting.empty()) {
                const auto [x, y] = waiting.back();
                waiting.pop_back();
                patch.emplace_back(x, y);
                // Only the four direct neighbours count, so patches that touch just at a corner
                // stay separate here.
                for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
                    if (nx < 0 || ny < 0 || nx >= pixels.width || ny >= pixels.height) continue;
                    if (seen[ny * pixels.width + nx] || markColourOf(pixels.at(nx, ny)) != colour) continue;
                    // Marked when it is put on the stack, not when it is taken off; otherwise a
                    // pixel with several neighbours in the patch would be added several times and
                    // inflate its size.
                    seen[ny * pixels.width + nx] = true;
                    waiting.emplace_back(nx, ny);
                }
            }
            // Right and bottom lie outside, hence the + 1: a single pixel at (5, 7) gives the box
            // (5, 7)-(6, 8).
            ViewRect box{column, row, column + 1, row + 1};
            for (const auto& [x, y] : patch)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            // A mark is filled around its number; the target's outline is a frame two pixels thick, with
            // nothing of its colour inside.
            const auto inside = [&](const std::pair<int, int>& pixel) {
                return pixel.first >= box.left + 2 && pixel.first < box.right - 2 &&
                       pixel.second >= box.top + 2 && pixel.second < box.bottom - 2;
            };
            // Needs 20 pixels, and at least one of them two or more pixels in from every side. In
            // a box from 0 to 10 those are columns 2 to 7; a two-pixel frame fills only 0, 1, 8
            // and 9 there and is dropped.
            if (patch.size() >= 20 && std::ranges::any_of(patch, inside))
                marks.push_back({box, colour == MarkColour::target});
        }
    // A number may cut its mark's fill in two; marks side by side stand further apart.
    for (size_t one = 0; one < marks.size(); ++one)
        for (size_t other = one + 1; other < marks.size(); ++other) {
            const ViewRect& a = marks[one].box;
            const ViewRect& b = marks[other].box;
            // Gaps of up to two pixels count as touching: a box ending at 10 joins one starting at
            // 12, but not one starting at 13.
            const bool touching = a.left <= b.right + 2 && b.left <= a.right + 2 && a.top <= b.bottom + 2 &&
                                  b.top <= a.bottom + 2;
            if (!touching || marks[one].target != marks[other].target) continue;
            // Both references point into the vector. The joined box is built in full before it
            // overwrites a, and b has to be read before the erase below.
            marks[one].box = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                              std::max(a.bottom, b.bottom)};
            marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(other));
            // The grown box may now reach marks that were passed over, so the search starts again;
            // the loop's ++other takes it to one + 1.
            other = one;
        }
    return marks;
}

// The page writes one line per element, such as "field 20 20 220 50", and the loop reads it back.
// The selector is pasted between single quotes and must hold none itself. Edges are rounded
// outwards, so 10.4 to 20.2 becomes 10 to 21. An id with a space would not parse, and lines that
// do not parse are skipped, so a script error usually ends as an empty list.
std::vector<ElementBox> elementBoxesIn(WebKitWebView* view, const std::string& selector) {
    const std::string listed = evaluateIn(
        view, "[...document.querySelectorAll('" + selector + "')].map((element) => { " +
                  "const box = element.getBoundingClientRect(); return [element.id || element.localName, " +
                  "Math.floor(box.left), Math.floor(box.top), Math.ceil(box.right), Math.ceil(box.bottom)]" +
                  ".join(' '); }).join('\\n')");
    std::vector<ElementBox> boxes;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        ElementBox element;
        std::istringstream fields(line);
        if (fields >> element.id >> element.box.left >> element.box.top >> element.box.right >>
            element.box.bottom)
            boxes.push_back(element);
    }
    return boxes;
}

namespace {

// The comparisons are strict because right and bottom lie outside: a box ending at 10 and one
// starting at 10 share an edge but no pixel.
bool overlap(const ViewRect& one, const ViewRect& other) {
    return one.left < other.right && other.left < one.right && one.top < other.bottom &&
           other.top < one.bottom;
}

std::string named(const ViewRect& box) {
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" +
           std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

}  // namespace

std::string marksOver(const std::vector<MarkOnScreen>& marks, const std::vector<ElementBox>& elements) {
    std::ostringstream wrong;
    for (const ElementBox& element : elements)
        for (const MarkOnScreen& mark : marks)
            if (overlap(mark.box, element.box))
                wrong << "a mark at " << named(mark.box) << " covers " << element.id << " at "
                      << named(element.box) << "\n";
    return wrong.str();
}

std::string marksBesideTheirElements(const std::vector<MarkOnScreen>& marks,
                                     const std::vector<ElementBox>& elements, int viewHeight, int near) {
    // The gap along each axis, 0 where the spans meet, and then the larger of the two: 5 across
    // and 9 down gives 9, which is within a limit of 12.
    const auto distance = [](const ViewRect& one, const ViewRect& other) {
        const int across = std::max({0, one.left - other.right, other.left - one.right});
        const int down = std::max({0, one.top - other.bottom, other.top - one.bottom});
        return std::max(across, down);
    };
    std::ostringstream wrong;
    wrong << marksOver(marks, elements);
    for (const ElementBox& element : elements) {
        // An element cut off at the top or bottom of the view needs no mark, but a mark lying over
        // it has already been reported by marksOver.
        const bool inView = element.box.top >= 0 && element.box.bottom <= viewHeight;
        const bool beside = std::ranges::any_of(
            marks, [&](const MarkOnScreen& mark) { return distance(mark.box, element.box) <= near; });
        if (inView && !beside)
            wrong << "no mark beside " << element.id << " at " << named(element.box) << "\n";
    }
    return wrong.str();
}
