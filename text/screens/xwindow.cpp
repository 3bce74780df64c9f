// The character-grid window on Xlib with Xft. The grid is painted into a back pixmap
// when the game waits for a key and copied to the window in one transfer; expose
// events copy it again. The window cannot be closed by the player: the game quits from
// its menus.
#include "text/screens/xwindow.h"
#include "core/errmsg.h"
#include "core/keycodes.h"
#include "core/messages.h"
#include "text/text_frontend.h"
#include "text/text_module.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <memory>

namespace zk {

namespace {

// Shows a character grid in a fixed-size X window and turns X events into key bytes for the game.
// present() paints the grid into back_ when its generation has changed, then copies that to the
// window. A wait for a key runs pump(), which hands events to handle(); key_press() puts the
// resulting bytes into ring_, where wait_key() collects them. While refusing_ is set, each copy is
// followed by the refusal box. open() must succeed before use: a null dpy_ makes present(), pump()
// and close() return at once.
constexpr const char* WINDOW_TITLE = "Zonderak";

class XWindowScreen : public TextScreen {
  public:
    XWindowScreen(int cols, int rows) : grid_(cols, rows, UTF8, GridStyle::Console) {}
    ~XWindowScreen() override { close(); }

    bool open();
    ScreenKind kind() const override { return ScreenKind::Window; }
    CellGrid& grid() override { return grid_; }
    void present() override;
    // Special codes and text bytes share one byte range, so the typed flag goes along to tell
    // window_key() which kind it has.
    int read_key() override {
        bool typed = false;
        const uint8_t k = wait_key(typed);
        return window_key(k, typed);
    }
    // Events still waiting at the X connection are first turned into keys and then thrown away
    // with the rest; clearing the ring alone would let them turn up later.
    void discard_keys() override {
        pump(false);
        ring_.clear();
    }
    // The line editor gets its keys and repaints through these two callbacks, so expose events and
    // the close refusal work during entry as well. The cell limit is not used.
    std::string get_line(const std::string& initial, int, bool& cancelled) override {
        return window_getline(
            grid_, initial, cancelled, [this](bool& typed) { return wait_key(typed); },
            [this] { present(); });
    }
    void delay(int ms) override {
        present();
        // With no descriptors poll() is a plain sleep; X events stay queued until the next pump().
        poll(nullptr, 0, ms);
    }

  private:
    uint8_t wait_key(bool& typed);
    // Handles the waiting events; with block, waits for one first.
    void pump(bool block);
    void handle(XEvent& ev);
    void key_press(XKeyEvent& ev);
    // The text line in a cell: centred, but never so low that the parts below the line
    // ("_", descenders) fall into the next row, whose background is painted over them.
    int cell_baseline() const {
        const int centred =
            (cfg_.font_height - (font_->ascent + font_->descent)) / 2 + font_->ascent;
        // With height 20, ascent 12 and descent 4 the centred line is 14, within the limit of 16.
        // With height 16, ascent 14 and descent 4 it would be 13, so the limit of 12 is used.
        return std::min(centred, cfg_.font_height - font_->descent);
    }
    void paint_all();
    void copy_to_window();
    void draw_refusal();
    XftColor* colour(CellColour c);
    void close();

    CellGrid grid_;
    // Key bytes waiting to be read, each with its mark for typed text or special key.
    KeyRing ring_;
    WindowSettings cfg_;
    Display* dpy_ = nullptr;
    Window win_ = 0;
    // Holds the last painted grid without the refusal box, so one copy restores the window.
    Pixmap back_ = 0;
    GC gc_ = nullptr;
    XftDraw* draw_ = nullptr;
    XftFont* font_ = nullptr;
    XIM im_ = nullptr;
    XIC ic_ = nullptr;
    Atom wm_delete_ = 0;
    int width_ = 0, height_ = 0;
    // The grid generation held in back_; all ones means that nothing has been painted.
    uint64_t painted_ = ~uint64_t(0);
    // The refusal to close stays over the grid like a message box until a key is
    // pressed; that key only dismisses it.
    bool refusing_ = false;
    // Allocated colours by their 24-bit value, so a palette entry and a direct colour that are
    // equal share one. Map entries do not move, so the pointers colour() returns stay valid.
    std::map<uint32_t, XftColor> colours_;
};

bool XWindowScreen::open() {
    // The locale and its modifiers must be set before XOpenIM, which uses them to find the input
    // method.
    std::setlocale(LC_CTYPE, "");
    XSetLocaleModifiers("");
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) {
        ERRORMESSAGE("The character-grid window cannot reach the X display.");
        return false;
    }
    cfg_ = LOADWINCFG();
    const int scr = DefaultScreen(dpy_);
    Visual* visual = DefaultVisual(dpy_, scr);
    Colormap cmap = DefaultColormap(dpy_, scr);

    // The cells keep their configured size; the font is made small enough to fit them.
    const std::string family = window_font_family(cfg_);
    const int weight = cfg_.font_weight >= 600 ? XFT_WEIGHT_BOLD : XFT_WEIGHT_MEDIUM;
    // Goes down a pixel at a time until an "M" advances no more than the cell width: if it takes
    // 12 at size 20 and the cell has 10, sizes 19, 18 and so on follow. Size 6 is accepted even
    // when too wide. A cell height below 6 tries no size, and open() fails.
    for (double px = cfg_.font_height; px >= 6 && !font_; px -= 1) {
        XftFont* f =
            XftFontOpen(dpy_, scr, XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE,
                        XftTypeDouble, px, XFT_WEIGHT, XftTypeInteger, weight, nullptr);
        if (!f) continue;
        XGlyphInfo m;
        XftTextExtentsUtf8(dpy_, f, reinterpret_cast<const FcChar8*>("M"), 1, &m);
        if (m.xOff <= cfg_.font_width || px <= 6) {
            font_ = f;
            break;
        }
        XftFontClose(dpy_, f);
    }
    if (!font_) {
        ERRORMESSAGE("failed to create font. program will be aborted.");
        return false;
    }

    width_ = cfg_.font_width * grid_.cols();
    height_ = cfg_.font_height * grid_.rows();
    int x = cfg_.win_x, y = cfg_.win_y;
    // Only -1 in both coordinates centres the window: 800 pixels on a 1920-pixel screen start at
    // 560.
    if (x == -1 && y == -1) {
        x = (DisplayWidth(dpy_, scr) - width_) / 2;
        y = (DisplayHeight(dpy_, scr) - height_) / 2;
    }
    win_ = XCreateSimpleWindow(dpy_, RootWindow(dpy_, scr), x < 0 ? 0 : x, y < 0 ? 0 : y,
                               unsigned(width_), unsigned(height_), 0, BlackPixel(dpy_, scr),
                               BlackPixel(dpy_, scr));
    XStoreName(dpy_, win_, WINDOW_TITLE);
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes ask the window manager not to resize the window, which
    // matters because back_ is made once at this size.
    hints->flags = PMinSize | PMaxSize | (x >= 0 || y >= 0 ? USPosition : 0);
    hints->min_width = hints->max_width = width_;
    hints->min_height = hints->max_height = height_;
    hints->x = x;
    hints->y = y;
    XSetWMNormalHints(dpy_, win_, hints);
    XFree(hints);
    XClassHint* cls = XAllocClassHint();
    // The casts only satisfy the structure's field types; Xlib copies these strings into a
    // property and does not write to them.
    cls->res_name = const_cast<char*>("zonderak");
    cls->res_class = const_cast<char*>("ZKWindow");
    XSetClassHint(dpy_, win_, cls);
    XFree(cls);
    wm_delete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    // With this protocol set, the window manager sends a message for the close button instead of
    // cutting the connection, and handle() can answer it.
    XSetWMProtocols(dpy_, win_, &wm_delete_, 1);
    XSelectInput(dpy_, win_, ExposureMask | KeyPressMask | StructureNotifyMask | FocusChangeMask);

    // The pixmap takes the window's depth, since XCopyArea requires both to match.
    back_ = XCreatePixmap(dpy_, win_, unsigned(width_), unsigned(height_),
                          unsigned(DefaultDepth(dpy_, scr)));
    gc_ = XCreateGC(dpy_, win_, 0, nullptr);
    draw_ = XftDrawCreate(dpy_, back_, visual, cmap);

    im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
    // The input method shows its own composition text. Without a method or context ic_ stays null,
    // and key_press() uses the plain lookup.
    if (im_)
        ic_ = XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                        win_, XNFocusWindow, win_, nullptr);
    XMapWindow(dpy_, win_);
    XFlush(dpy_);
    return true;
}

void XWindowScreen::close() {
    // Covers a display that never opened and a second call. Everything below needs the connection,
    // so it is closed last, and the input context goes before its method.
    if (!dpy_) return;
    if (ic_) XDestroyIC(ic_);
    if (im_) XCloseIM(im_);
    const int scr = DefaultScreen(dpy_);
    for (auto& [key, c] : colours_)
        XftColorFree(dpy_, DefaultVisual(dpy_, scr), DefaultColormap(dpy_, scr), &c);
    if (draw_) XftDrawDestroy(draw_);
    if (font_) XftFontClose(dpy_, font_);
    if (gc_) XFreeGC(dpy_, gc_);
    if (back_) XFreePixmap(dpy_, back_);
    if (win_) XDestroyWindow(dpy_, win_);
    XCloseDisplay(dpy_);
    dpy_ = nullptr;
    // Xft keeps the fontconfig configuration for the whole process; let it go with us.
    FcFini();
}

XftColor* XWindowScreen::colour(CellColour c) {
    // Both kinds of colour become one 24-bit value here; palette numbers are masked to 0 to 15 and
    // looked up in the window's own settings.
    const uint32_t rgb = is_rgb_cell(c) ? (c & 0xFFFFFF) : cfg_.colours[c & 15];
    auto it = colours_.find(rgb);
    if (it != colours_.end()) return &it->second;
    XRenderColor rc;
    // Multiplying by 257 stretches 8 bits to the 16 that XRender expects: 0 stays 0, 128 becomes
    // 32896 and 255 becomes 65535.
    rc.red = uint16_t(((rgb >> 16) & 0xFF) * 257);
    rc.green = uint16_t(((rgb >> 8) & 0xFF) * 257);
    rc.blue = uint16_t((rgb & 0xFF) * 257);
    rc.alpha = 0xFFFF;
    XftColor xc;
    const int scr = DefaultScreen(dpy_);
    XftColorAllocValue(dpy_, DefaultVisual(dpy_, scr), DefaultColormap(dpy_, scr), &rc, &xc);
    return &colours_.emplace(rgb, xc).first->second;
}

void XWindowScreen::paint_all() {
    const int fw = cfg_.font_width, fh = cfg_.font_height;
    const int baseline = cell_baseline();
    for (int y = 0; y < grid_.rows(); ++y) {
        for (int x = 0; x < grid_.cols(); ++x) {
            const Cell& c = grid_.at(x, y);
            if (c.wide_tail && x > 0 && !grid_.at(x - 1, y).empty() &&
                !grid_.at(x - 1, y).wide_tail)
                continue; // painted with its head
            const bool wide = x + 1 < grid_.cols() && grid_.at(x + 1, y).wide_tail && !c.empty();
            // The background goes down first and spans both cells of a wide character, so the tail
            // needs no painting of its own.
            XftDrawRect(draw_, colour(c.bg), x * fw, y * fh, unsigned(fw * (wide ? 2 : 1)),
                        unsigned(fh));
            if (c.empty() || c.wide_tail) continue;
            const std::string text = c.text();
            if (text == " ") continue;
            const auto* bytes = reinterpret_cast<const FcChar8*>(text.data());
            int px = x * fw;
            if (!wide) {
                // Narrow characters are centred in their cell.
                XGlyphInfo m;
                XftTextExtentsUtf8(dpy_, font_, bytes, int(text.size()), &m);
                // An advance of 6 in a 10-pixel cell shifts the character right by 2.
                px += (fw - m.xOff) / 2;
            }
            // Xft places text by its baseline, not its top, hence the offset added to the row.
            XftDrawStringUtf8(draw_, colour(c.fg), font_, px, y * fh + baseline, bytes,
                              int(text.size()));
        }
    }
}

void XWindowScreen::copy_to_window() {
    XCopyArea(dpy_, back_, win_, gc_, 0, 0, unsigned(width_), unsigned(height_), 0, 0);
    // The box is not in back_, so the copy has just erased it and it must be drawn again.
    if (refusing_) draw_refusal();
    // The caller may sleep next; without the flush the requests could sit in Xlib's buffer.
    XFlush(dpy_);
}

void XWindowScreen::present() {
    if (!dpy_) return;
    // An unchanged grid is only copied again, which is much cheaper than drawing each cell.
    if (painted_ != grid_.generation()) {
        paint_all();
        painted_ = grid_.generation();
    }
    copy_to_window();
}

void XWindowScreen::draw_refusal() {
    // A small message box over the grid: the caption bar, then the text.
    const std::string caption = I18N_MSGSTRING("CloseWindow", "Sorry");
    const std::string message = I18N_MSGSTRING("CloseWindow", "Please Quit from a game menu");
    const int fw = cfg_.font_width, fh = cfg_.font_height, base = cell_baseline();
    // Two cells of margin on each side, at most the grid's width. The 28-character English text
    // makes 32 cells, which start at column 24 of 80.
    const int len = std::min(grid_.cols(), text_cells(message, UTF8) + 4);
    // On 25 rows this gives row 10 for the caption, rows 11 to 13 for the body and row 12 for the
    // message.
    const int x = (grid_.cols() - len) / 2 * fw, y = (grid_.rows() / 2 - 2) * fh;
    auto text = [](const std::string& t) { return reinterpret_cast<const FcChar8*>(t.data()); };
    // Draws straight on the window rather than through draw_, which would put the box into back_
    // and leave it there after dismissal.
    XftDraw* d = XftDrawCreate(dpy_, win_, DefaultVisual(dpy_, DefaultScreen(dpy_)),
                               DefaultColormap(dpy_, DefaultScreen(dpy_)));
    XftDrawRect(d, colour(CI_LIGHTGRAY), x, y, unsigned(len * fw), unsigned(fh));
    XftDrawStringUtf8(d, colour(CI_BLACK), font_, x + fw, y + base, text(caption),
                      int(caption.size()));
    XftDrawRect(d, colour(CI_BLUE), x, y + fh, unsigned(len * fw), unsigned(3 * fh));
    XftDrawStringUtf8(d, colour(CI_WHITE), font_, x + 2 * fw, y + 2 * fh + base, text(message),
                      int(message.size()));
    XftDrawDestroy(d);
}

void XWindowScreen::key_press(XKeyEvent& ev) {
    // Starts as NoSymbol because a lookup that yields only characters leaves it unchanged; such
    // input must reach the text path below.
    KeySym sym = NoSymbol;
    char buf[32];
    int n = 0;
    if (ic_) {
        Status st;
        n = Xutf8LookupString(ic_, &ev, buf, sizeof buf, &sym, &st);
        // On overflow the buffer holds no valid text, and n is the size needed, not the bytes
        // written, so the input is dropped.
        if (st == XBufferOverflow) n = 0;
    } else {
        n = XLookupString(&ev, buf, sizeof buf, &sym, nullptr);
    }
    int special = -1;
    // Keypad keys with a navigation meaning share the codes of the main keys. Keypad digits have
    // other symbols and go on as text.
    switch (sym) {
    case XK_KP_Begin:
        special = KBD_KP5;
        break;
    case XK_Prior:
    case XK_KP_Prior:
        special = KBD_PGUP;
        break;
    case XK_Next:
    case XK_KP_Next:
        special = KBD_PGDN;
        break;
    case XK_End:
    case XK_KP_End:
        special = KBD_END;
        break;
    case XK_Home:
    case XK_KP_Home:
        special = KBD_HOME;
        break;
    case XK_Left:
    case XK_KP_Left:
        special = KBD_LEFT;
        break;
    case XK_Up:
    case XK_KP_Up:
        special = KBD_UP;
        break;
    case XK_Right:
    case XK_KP_Right:
        special = KBD_RIGHT;
        break;
    case XK_Down:
    case XK_KP_Down:
        special = KBD_DOWN;
        break;
    case XK_Insert:
    case XK_KP_Insert:
        special = KBD_INSERT;
        break;
    case XK_Delete:
    case XK_KP_Delete:
    case XK_KP_Decimal:
        special = KBD_DELETE;
        break;
    case XK_KP_Separator:
        special = ',';
        break;
    default:
        // The function keys' symbols are consecutive, so F5 becomes KBD_F1 + 4.
        if (sym >= XK_F1 && sym <= XK_F20) special = KBD_F1 + int(sym - XK_F1);
        break;
    }
    if (special >= 0) {
        // A special key returns here, so text found for the same press is not queued as a second
        // key.
        ring_.put(uint8_t(special), false);
        return;
    }
    if (!ic_ && n == 1 && static_cast<uint8_t>(buf[0]) >= 0x80) {
        // Latin-1 from the plain lookup, as UTF-8 like the rest of the window.
        const std::string u = utf8_encode(static_cast<uint8_t>(buf[0]));
        for (char b : u)
            ring_.put(static_cast<uint8_t>(b), true);
        return;
    }
    // One press may bring several bytes, or several characters from an input method; they are
    // queued in order. A press without text, such as Shift, has n at 0 and adds nothing.
    for (int i = 0; i < n; ++i)
        ring_.put(static_cast<uint8_t>(buf[i]), true);
}

void XWindowScreen::handle(XEvent& ev) {
    // The input method sees each event first. One it takes for composing a character must go no
    // further, or its raw key would be typed too.
    if (XFilterEvent(&ev, None)) return;
    switch (ev.type) {
    case Expose:
        // A count above zero means more expose events follow. Each copy covers the whole window,
        // so one at the last is enough.
        if (ev.xexpose.count == 0) copy_to_window();
        break;
    case KeyPress:
        if (refusing_) {
            // Pressing Shift or Control alone does not dismiss the box.
            if (IsModifierKey(XLookupKeysym(&ev.xkey, 0))) break;
            // Cleared before the copy, which would otherwise draw the box again.
            refusing_ = false;
            copy_to_window();
        } else {
            key_press(ev.xkey);
        }
        break;
    case FocusIn:
        if (ic_) XSetICFocus(ic_);
        break;
    case FocusOut:
        if (ic_) XUnsetICFocus(ic_);
        break;
    case ClientMessage:
        if (Atom(ev.xclient.data.l[0]) == wm_delete_) {
            refusing_ = true;
            draw_refusal();
            XFlush(dpy_);
        }
        break;
    default:
        break;
    }
}

void XWindowScreen::pump(bool block) {
    if (!dpy_) return;
    // XPending comes first because events may already be in Xlib's queue; poll() sees only the
    // socket and would sleep despite them. XPending also flushes pending output.
    if (block && !XPending(dpy_)) {
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        // Waits without a time limit. An interrupted wait just finds no events below, and
        // wait_key() calls again.
        poll(&p, 1, -1);
    }
    while (XPending(dpy_)) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        handle(ev);
    }
}

uint8_t XWindowScreen::wait_key(bool& typed) {
    // An event need not bring a key: an expose, or the press that dismisses the refusal, leaves
    // the ring empty, so the wait goes on.
    while (ring_.empty() && dpy_)
        pump(true);
    return ring_.get(typed);
}

std::unique_ptr<TextScreen> open_xwindow(int cols, int rows) {
    auto screen = std::make_unique<XWindowScreen>(cols, rows);
    // A failed open() returns null, and the destructor releases the display and whatever else was
    // made.
    if (!screen->open()) return nullptr;
    return screen;
}

} // namespace

void use_xwindow_screen() {
    use_text_screen(open_xwindow, ScreenKind::Window);
}

} // namespace zk
