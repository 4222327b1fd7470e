/*
 * Watches the text view widgets the web engine creates inside a web view and checks that they are
 * destroyed along with it. The check runs once for a view that was never shown and once for a view
 * with a loaded page. Each round collects the widgets, puts weak pointers on them, destroys the
 * window and pumps the loop until the pointers turn null or time runs out.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <vector>

#include "platform/web/WebEngine.h"
#include "tests/support/TestEnvironment.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// gtk_container_forall also visits internal children, which gtk_container_foreach leaves out. The
// callback captures nothing, so the list travels through the user data pointer.
std::vector<GtkWidget*> InternalTextViews(GtkWidget* view) {
    std::vector<GtkWidget*> found;
    gtk_container_forall(
        GTK_CONTAINER(view),
        [](GtkWidget* child, gpointer list) {
            if (GTK_IS_TEXT_VIEW(child)) static_cast<std::vector<GtkWidget*>*>(list)->push_back(child);
        },
        &found);
    return found;
}

// The engine's hidden widgets of a view go with the view: a program that opens web screens
// all day would otherwise grow by each screen's.
TEST(WebEngineViewTest, AViewLeavesNoneOfTheEnginesWidgetsBehind) {
    testsupport::TestEnvironment env;
    auto& engine = env.Env().Service<WebEngine>();
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown with a page" : "never shown");
        GtkWidget* view = GTK_WIDGET(engine.NewRelatedView());
        GtkWidget* window = gtk_offscreen_window_new();
        gtk_container_add(GTK_CONTAINER(window), view);
        if (shown) {
            gtk_widget_show_all(window);
            webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<p>Leave balance</p>", "http://127.0.0.1/");
            ASSERT_TRUE(WebEngine::PumpUntil([&] { return !webkit_web_view_is_loading(WEBKIT_WEB_VIEW(view)); }, 30s));
        }
        std::vector<GtkWidget*> internal = InternalTextViews(view);
        ASSERT_FALSE(internal.empty()) << "the engine no longer makes the widget this test watches";
        // GObject writes null into these vector slots when a widget goes away, so the vector must
        // not grow or be reallocated while they are registered.
        for (GtkWidget*& widget : internal) g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
        gtk_widget_destroy(window);
        // The engine may hold the view a little longer than the window.
        WebEngine::PumpUntil(
            [&] { return std::all_of(internal.begin(), internal.end(), [](GtkWidget* w) { return w == nullptr; }); },
            10s);
        for (GtkWidget*& widget : internal) {
            EXPECT_EQ(widget, nullptr) << "an engine widget outlived its view";
            // A surviving widget would otherwise write into the vector's freed memory later.
            if (widget != nullptr) g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
        }
    }
}

}  // namespace
