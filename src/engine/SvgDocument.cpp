/*
 * Reads the size of an SVG from its root tag and rewrites that tag so the drawing fills a given
 * pixel size. Both entry points scan the text for the root element, collect its attributes and
 * work out a size from width, height and viewBox. Resizing then builds a new root tag and copies
 * the text before and after it unchanged. The rest of the document is not parsed, and input that
 * cannot be understood gives nullopt instead of an exception.
 */
#include "engine/SvgDocument.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace flasko {

namespace {

struct Attribute {
    std::string_view name;
    std::string_view value;
};

// The offsets and the attribute views refer to the scanned text, so that text must outlive the
// tag.
struct RootTag {
    size_t begin = 0;  // at '<'
    size_t end = 0;    // one past '>'
    bool selfClosing = false;
    std::vector<Attribute> attributes;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Finds "<svg" outside comments, declarations and processing instructions.
std::optional<RootTag> FindRoot(std::string_view s) {
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            const size_t close = s.find("-->", i + 4);
            if (close == std::string_view::npos) return std::nullopt;
            i = close + 3;
            continue;
        }
        if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
            const size_t close = s.find('>', i);
            if (close == std::string_view::npos) return std::nullopt;
            i = close + 1;
            continue;
        }
        // The character after the name must end it, so "<svgx>" and "<svg:svg>" are not taken for
        // the root.
        const bool isSvg = s.compare(i + 1, 3, "svg") == 0 && i + 4 < s.size() &&
                           (IsSpace(s[i + 4]) || s[i + 4] == '>' || s[i + 4] == '/');
        if (!isSvg) return std::nullopt;  // the first element must be the root
        RootTag tag;
        tag.begin = i;
        size_t p = i + 4;
        while (p < s.size()) {
            while (p < s.size() && IsSpace(s[p]))
                ++p;
            if (p >= s.size()) return std::nullopt;
            if (s[p] == '>') {
                tag.end = p + 1;
                return tag;
            }
            if (s[p] == '/' && p + 1 < s.size() && s[p + 1] == '>') {
                tag.selfClosing = true;
                tag.end = p + 2;
                return tag;
            }
            const size_t nameBegin = p;
            // A stray '/' stops the name at once and then fails the '=' test below, so the loop
            // cannot stall on it.
            while (p < s.size() && !IsSpace(s[p]) && s[p] != '=' && s[p] != '>' && s[p] != '/')
                ++p;
            const std::string_view name = s.substr(nameBegin, p - nameBegin);
            while (p < s.size() && IsSpace(s[p]))
                ++p;
            if (p >= s.size() || s[p] != '=') return std::nullopt;
            ++p;
            while (p < s.size() && IsSpace(s[p]))
                ++p;
            if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) return std::nullopt;
            const char quote = s[p++];
            // Only the quote that opened the value closes it, so a '>' or the other kind of quote
            // may stand inside.
            const size_t close = s.find(quote, p);
            if (close == std::string_view::npos) return std::nullopt;
            // The value is kept as written, with entities such as &amp; left undecoded, so Resized
            // can copy it back as it was.
            tag.attributes.push_back({name, s.substr(p, close - p)});
            p = close + 1;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// With a repeated name the first one wins.
std::optional<std::string_view> Find(const RootTag& tag, std::string_view name) {
    for (const Attribute& a : tag.attributes) {
        if (a.name == name) return a.value;
    }
    return std::nullopt;
}

// A decimal number at the front of `v` (sign, digits, fraction, exponent), read the same way in
// every locale. Advances `v` past it.
std::optional<float> TakeNumber(std::string_view& v) {
    size_t i = 0;
    while (i < v.size() && IsSpace(v[i]))
        ++i;
    double sign = 1;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) sign = v[i++] == '-' ? -1 : 1;
    double value = 0;
    bool digits = false;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
        value = value * 10 + (v[i++] - '0');
        digits = true;
    }
    if (i < v.size() && v[i] == '.') {
        ++i;
        // Each further digit counts a tenth of the one before: "1.25" gives 1 + 2 * 0.1 + 5 *
        // 0.01.
        double place = 0.1;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            value += (v[i++] - '0') * place;
            place /= 10;
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    // The exponent is read ahead with j and accepted only if it has digits. For "2em" none follow
    // the 'e', so i stays put and "em" is left over as the unit; "1.5e2" gives 150.
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        size_t j = i + 1;
        int expSign = 1;
        if (j < v.size() && (v[j] == '+' || v[j] == '-')) expSign = v[j++] == '-' ? -1 : 1;
        int exponent = 0;
        bool expDigits = false;
        // Reading stops once the exponent reaches 100, so it is 999 at most and cannot overflow
        // the int.
        while (j < v.size() && std::isdigit(static_cast<unsigned char>(v[j])) && exponent < 100) {
            exponent = exponent * 10 + (v[j++] - '0');
            expDigits = true;
        }
        if (expDigits) {
            value *= std::pow(10.0, expSign * exponent);
            i = j;
        }
    }
    // Reached only on success: a failed read leaves v as it was.
    v.remove_prefix(i);
    return static_cast<float>(sign * value);
}

// A length in pixels; nullopt for percentages, font-relative units and junk.
std::optional<float> ParseLength(std::string_view v) {
    const auto number = TakeNumber(v);
    if (!number) return std::nullopt;
    std::string_view unit = v;
    while (!unit.empty() && IsSpace(unit.front()))
        unit.remove_prefix(1);
    while (!unit.empty() && IsSpace(unit.back()))
        unit.remove_suffix(1);
    // Units follow the CSS ratio of 96 pixels to the inch: "72pt", "6pc", "1in" and "25.4mm" all
    // come to 96.
    float scale = 0;
    if (unit.empty() || unit == "px") {
        scale = 1;
    } else if (unit == "pt") {
        scale = 96.0f / 72.0f;
    } else if (unit == "pc") {
        scale = 16;
    } else if (unit == "in") {
        scale = 96;
    } else if (unit == "cm") {
        scale = 96.0f / 2.54f;
    } else if (unit == "mm") {
        scale = 96.0f / 25.4f;
    } else {
        return std::nullopt;
    }
    const float px = *number * scale;
    // Written as a negation so that NaN is refused along with zero and negative lengths. The upper
    // bound also stops infinity.
    if (!(px > 0) || px > 1e6f) return std::nullopt;
    return px;
}

struct ViewBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// Takes four numbers parted by spaces or commas, so "0,0 24 24" and "0 0 24 24" read alike. A
// comma before the first number is refused, and text after the fourth is ignored.
std::optional<ViewBox> ParseViewBox(std::string_view v) {
    float values[4];
    for (int k = 0; k < 4; ++k) {
        while (!v.empty() && (IsSpace(v.front()) || (k > 0 && v.front() == ',')))
            v.remove_prefix(1);
        const auto number = TakeNumber(v);
        if (!number) return std::nullopt;
        values[k] = *number;
    }
    // SizeOf divides by the width and height, so neither may be zero.
    if (!(values[2] > 0) || !(values[3] > 0)) return std::nullopt;
    return ViewBox{values[0], values[1], values[2], values[3]};
}

// A missing attribute and an unusable one, such as width="100%", both give nullopt, which lets
// SizeOf fall back to the viewBox.
std::optional<float> LengthAttribute(const RootTag& tag, std::string_view name) {
    const auto value = Find(tag, name);
    return value ? ParseLength(*value) : std::nullopt;
}

std::optional<ViewBox> ViewBoxAttribute(const RootTag& tag) {
    const auto value = Find(tag, "viewBox");
    return value ? ParseViewBox(*value) : std::nullopt;
}

// Locale-free decimal text with three places at most.
std::string Number(float v) {
    // Works in whole thousandths, since std::to_string on integers does not depend on the locale:
    // 12.5 becomes 12500, then "12" and "500", and ends as "12.5".
    const long long milli = std::llround(static_cast<double>(v) * 1000);
    std::string text = std::to_string(milli / 1000);
    const long long frac = std::llabs(milli % 1000);
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores the leading zeros lost by to_string: for 0.05 the remainder 50 becomes "050",
        // then "05", giving "0.05". The trimming loop stops because frac is not zero.
        digits.insert(0, 3 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

// A value read from a tag cannot contain the quote that enclosed it, so one of the two kinds is
// free to use here.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    out.append(" ").append(name).append("=");
    out.push_back(quote);
    out.append(value);
    out.push_back(quote);
}

// Width and height together win over the viewBox. With only one of them, the viewBox supplies the
// proportions: width 48 with a viewBox of 24 by 12 gives 48 x 24.
std::optional<Vec2> SizeOf(const RootTag& tag) {
    const auto width = LengthAttribute(tag, "width");
    const auto height = LengthAttribute(tag, "height");
    const auto box = ViewBoxAttribute(tag);
    if (width && height) return Vec2{*width, *height};
    if (!box) return std::nullopt;
    if (width) return Vec2{*width, *width * box->h / box->w};
    if (height) return Vec2{*height * box->w / box->h, *height};
    return Vec2{box->w, box->h};
}

}  // namespace

std::optional<Vec2> SvgDocument::IntrinsicSize(std::string_view svg) {
    const auto tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    return SizeOf(*tag);
}

// Returns nullopt when the target is not positive, the root tag cannot be read, or no size can be
// worked out.
std::optional<std::string> SvgDocument::Resized(std::string_view svg, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto tag = FindRoot(svg);
    if (!tag) return std::nullopt;
    const auto size = SizeOf(*tag);
    if (!size) return std::nullopt;

    std::string out;
    out.reserve(svg.size() + 96);
    out.append(svg.substr(0, tag->begin));
    out.append("<svg");
    bool hasViewBox = false;
    for (const Attribute& a : tag->attributes) {
        // These three are written again below with new values, and XML does not allow an attribute
        // twice in one tag.
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        if (a.name == "viewBox") {
            if (!ParseViewBox(a.value)) continue;  // an unusable viewBox is replaced below
            hasViewBox = true;
        }
        AppendAttribute(out, a.name, a.value);
    }
    // Without a viewBox the drawing's own coordinates span its intrinsic size.
    if (!hasViewBox) AppendAttribute(out, "viewBox", "0 0 " + Number(size->x) + " " + Number(size->y));
    AppendAttribute(out, "width", std::to_string(width));
    AppendAttribute(out, "height", std::to_string(height));
    // Scales each axis on its own to fill the target. A 24 by 12 viewBox at 48 x 48 is stretched 2
    // times across and 4 times down; the default would keep the proportions and leave empty bands.
    AppendAttribute(out, "preserveAspectRatio", "none");
    // A self-closing root has no closing tag later in the text, so it must stay self-closing.
    out.append(tag->selfClosing ? "/>" : ">");
    out.append(svg.substr(tag->end));
    return out;
}

}  // namespace flasko
