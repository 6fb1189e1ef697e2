#pragma once

// Where the main window stands and how large it is, in twips, as Pelmaro.cfg
// keeps it (lastPelmaroFormLeft ... lastPelmaroWindowState). The
// configuration file reads it at the start and writes it at the end; the
// main window takes it when it opens and gives it back when it moves or
// closes. One object for the whole run: mainWindowGeometry().
//
// A left or top position outside the screen (negative or beyond its size)
// becomes the centred position; a width or height below 756 x 408 pixels
// becomes that minimum.
class MainWindowGeometry {
public:
    // The first start's geometry for the current screen.
    MainWindowGeometry() { reset(); }
    void reset();

    int getPelmaroFormLeft() const { return m_left; }
    void setPelmaroFormLeft(int value);
    int getPelmaroFormTop() const { return m_top; }
    void setPelmaroFormTop(int value);
    int getPelmaroFormWidth() const { return m_width; }
    void setPelmaroFormWidth(int value);
    int getPelmaroFormHeight() const { return m_height; }
    void setPelmaroFormHeight(int value);
    // 0 normal, 1 minimised, 2 maximised.
    int getPelmaroFormWindowState() const { return m_windowState; }
    void setPelmaroFormWindowState(int value) { m_windowState = value; }

    // Smallest size of the main window, in pixels.
    static constexpr int minimumFormWidthPixels = 756;
    static constexpr int minimumFormHeightPixels = 408;
    // The first start's size: this share of the screen (in quarters), no
    // larger than the largest size below and no smaller than the minimum.
    static constexpr int defaultFormQuarters = 3;
    static constexpr int largestDefaultFormWidthPixels = 1440;
    static constexpr int largestDefaultFormHeightPixels = 960;

    // Geometry defaults for the current screen, in twips: the first start's
    // size, centred.
    static int defaultFormLeft();
    static int defaultFormTop();
    static int defaultFormWidth();
    static int defaultFormHeight();
    static int minimumFormWidth();
    static int minimumFormHeight();

private:
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_windowState = 0;
};

// The main window's geometry for this run.
MainWindowGeometry &mainWindowGeometry();
