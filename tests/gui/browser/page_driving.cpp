#include "tests/gui/browser/page_driving.h"

#include <wx/uiaction.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

std::string evaluateIn(WebKitWebView* view, const std::string& script, const char* world) {
    // Shared with the callback, which may still come after a timed-out wait.
    using Result = std::shared_ptr<std::optional<std::string>>;
    auto result = std::make_shared<std::optional<std::string>>();
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, world, nullptr, nullptr,
        [](GObject* source, GAsyncResult* outcome, gpointer data) {
            const std::unique_ptr<Result> text(static_cast<Result*>(data));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), outcome, &error);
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
    gtk_widget_translate_coordinates(widget, toplevel, inWidget.x, inWidget.y, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
    return {originX + x, originY + y};
}

void clickRealPointer(GtkWidget* widget, std::optional<wxPoint> at) {
    // A hidden widget keeps its last place, where the click would land on whatever is there now.
    if (!gtk_widget_is_visible(widget)) throw std::runtime_error("the widget to click is not shown");
    // A bar that has just appeared slides in; the click waits until the widget stays in one place.
    wxPoint target = screenPointOf(widget, at);
    for (int settled = 0; settled < 2;) {
        pumpEvents(60ms);
        const wxPoint now = screenPointOf(widget, at);
        settled = now == target ? settled + 1 : 0;
        target = now;
    }
    wxUIActionSimulator pointer;
    pointer.MouseMove(target);
    pumpEvents(50ms);
    pointer.MouseClick();
    pumpEvents(50ms);
}

void rightClickRealPointer(wxPoint onScreen) {
    wxUIActionSimulator pointer;
    pointer.MouseMove(onScreen);
    pumpEvents(100ms);
    pointer.MouseDown(wxMOUSE_BTN_RIGHT);
    pumpEvents(50ms);
    pointer.MouseUp(wxMOUSE_BTN_RIGHT);
    pumpEvents(100ms);
}

MarkColours markColoursOnScreen(WebKitWebView* webView) {
    GtkWidget* widget = GTK_WIDGET(webView);
    const wxPoint corner = screenPointOf(widget, wxPoint(0, 0));
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), corner.x, corner.y,
                                                 gtk_widget_get_allocated_width(widget),
                                                 gtk_widget_get_allocated_height(widget));
    MarkColours found;
    if (shot == nullptr) return found;
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    const auto near = [](const guchar* pixel, int r, int g, int b) {
        return std::abs(pixel[0] - r) <= 6 && std::abs(pixel[1] - g) <= 6 && std::abs(pixel[2] - b) <= 6;
    };
    for (int row = 0; row < gdk_pixbuf_get_height(shot); ++row)
        for (int column = 0; column < gdk_pixbuf_get_width(shot); ++column) {
            const guchar* pixel = pixels + row * stride + column * channels;
            found.red = found.red || near(pixel, 0xc6, 0x28, 0x28);
            found.green = found.green || near(pixel, 0x0a, 0x7d, 0x2c);
        }
    g_object_unref(shot);
    return found;
}
