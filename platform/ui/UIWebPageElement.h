#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIView.h"

namespace platform {

// One thing a person reads or works on a web page, as the UI driver lists it under the web
// view: the title, a line of text, a link, a button or a field, or what the page still loads. It is not a
// subview: the driver acts on it through its web view. It knows the view only as a view, so that the driver
// does not bring the engine into programs that never show a page.
class UIWebPageElement : public UIView {
  public:
    // Loading: a request the page still has under way (its address as the text). Note: what
    // the printout says of the page itself, its text as it stands (how much it left out).
    enum class Role { Title, Text, Link, Button, Field, Loading, Note };

    struct Data {
        Role ElementRole = Role::Text;
        int Index = -1;     // position among the page's links, buttons and fields
        std::string Text;   // what it shows: the title, the line, the link's or button's text
        std::string Name;   // a field's (or control's) name or id
        std::string Label;  // a field's label (or placeholder)
        std::string Value;  // a field's value
        std::string Type;   // "text", "password", "checkbox", "select" ...
        bool Checked = false;
        bool Disabled = false;
        bool Focused = false;  // the page's focused element: a field then has the keyboard
        CGRect Rect;           // in the web view's coordinates
    };

    // What the page does when the element is clicked or filled: empty when done, else why not.
    struct Actions {
        std::function<std::string(const UIWebPageElement&)> Click;
        std::function<std::string(const UIWebPageElement&, const std::string&)> Fill;
        std::function<std::string(const UIWebPageElement&)> Return;
    };

    UIWebPageElement(std::weak_ptr<UIView> page, Data data, Actions actions);

    const Data& Info() const { return data_; }
    // The web view showing the element.
    std::shared_ptr<UIView> Page() const { return page_.lock(); }
    std::string Click() const;
    std::string Fill(const std::string& text) const;
    // The keyboard's return key in a field.
    std::string PressReturn() const;
    // A person can tap it (a link, a button or a field).
    bool Tappable() const;
    // Where a touch lands, in the web view's coordinates: the middle of the part that shows
    // in the view; none when the element lies wholly outside it (scrolled away).
    std::optional<CGPoint> TouchPoint() const;

    UIViewDescription Describe() const override;

  private:
    std::weak_ptr<UIView> page_;
    Data data_;
    Actions actions_;
};

}  // namespace platform
