// Writes the cell screen as SVG.
#include "svg.h"

#include <cstdio>
#include <vector>

#include "console/render.h"
#include "platform/cp437.h"

namespace {

// The "#rrggbb" of text colour c as the colour registers now stand.
std::string hue(const Screen& s, int c) {
    int rgb[3];
    colour_rgb(s, c, rgb);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return buf;
}

int fg(const Cell& c) { return c.attr & 0x0F; }
int bg(const Cell& c) { return (c.attr >> 4) & 0x07; }

// A cell that shows only its background.
bool blank(const Cell& c) {
    char32_t u = cp437_unicode[c.ch];
    return u == U' ' || u == U'\u00A0';
}

// Appends the character as UTF-8, with the three XML escapes.
void put_char(std::string& out, char32_t u) {
    switch (u) {
        case U'&': out += "&amp;"; return;
        case U'<': out += "&lt;"; return;
        case U'>': out += "&gt;"; return;
        default: break;
    }
    char buf[4];
    out.append(buf, static_cast<std::size_t>(utf8_encode(u, buf)));
}

struct Run {
    int col, row, width, height, colour;  // 0-based cells
};

}  // namespace

std::string screen_svg(const Screen& s) {
    const int w = s.cols * kCellWidth, h = s.rows * kCellHeight;
    std::string out;
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                  "xml:space=\"preserve\">\n",
                  w, h, w, h);
    out += buf;

    // Backgrounds: the runs of each row, each joined to the run straight above
    // it when that one has the same columns and colour.
    std::vector<Run> runs;
    std::vector<std::size_t> above;  // the runs of the row above
    for (int r = 0; r < s.rows; ++r) {
        std::vector<std::size_t> here;
        for (int c = 0; c < s.cols;) {
            const int colour = bg(s.cells[r][c]);
            int e = c + 1;
            while (e < s.cols && bg(s.cells[r][e]) == colour) ++e;
            bool joined = false;
            for (std::size_t i : above) {
                Run& a = runs[i];
                if (a.col == c && a.width == e - c && a.colour == colour) {
                    ++a.height;
                    here.push_back(i);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                runs.push_back(Run{c, r, e - c, 1, colour});
                here.push_back(runs.size() - 1);
            }
            c = e;
        }
        above = here;
    }
    out += "<g shape-rendering=\"crispEdges\">\n";
    for (const Run& run : runs) {
        std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                      run.col * kCellWidth, run.row * kCellHeight, run.width * kCellWidth, run.height * kCellHeight,
                      hue(s, run.colour).c_str());
        out += buf;
    }
    out += "</g>\n";

    // Text: per row, the runs of one foreground from a glyph to the last glyph
    // of that colour before one of another colour; blanks between are kept.
    // Every glyph has its own x, so any monospace font stands in its cells in
    // a browser. The size makes DejaVu Sans Mono's advance (1233/2048 em) one
    // cell wide, for renderers that take only the first x of a list (librsvg).
    std::snprintf(buf, sizeof buf,
                  "<g font-family=\"'DejaVu Sans Mono', Consolas, Menlo, monospace\" font-size=\"%.2f\">\n",
                  kCellWidth * 2048.0 / 1233.0);
    out += buf;
    for (int r = 0; r < s.rows; ++r) {
        const Cell* row = s.cells[r];
        for (int c = 0; c < s.cols;) {
            if (blank(row[c])) {
                ++c;
                continue;
            }
            const int colour = fg(row[c]);
            int last = c;  // the last glyph of the run
            for (int k = c + 1; k < s.cols; ++k) {
                if (blank(row[k])) continue;
                if (fg(row[k]) != colour) break;
                last = k;
            }
            std::snprintf(buf, sizeof buf, "<text y=\"%d\" fill=\"%s\" x=\"", r * kCellHeight + kCellHeight * 4 / 5,
                          hue(s, colour).c_str());
            out += buf;
            for (int k = c; k <= last; ++k) {
                std::snprintf(buf, sizeof buf, k == c ? "%d" : " %d", k * kCellWidth);
                out += buf;
            }
            out += "\">";
            for (int k = c; k <= last; ++k) put_char(out, cp437_unicode[row[k].ch]);
            out += "</text>\n";
            c = last + 1;
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}
