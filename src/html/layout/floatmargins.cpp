#include "html/layout/floatmargins.h"

#include <algorithm>

namespace qv {

void FloatMargins::setDepth(int depth, int) {
    m_depth = std::clamp(depth, 0, 64);
}

// Indentation stacks on the floats: a float's edge counts without the indentation it was
// placed at, and the current levels are added on top, so nested list levels stay apart
// beside a float.
int FloatMargins::leftAt(int y, int h) const {
    int x = m_left;
    for (const Float& f : m_leftFloats) {
        if (f.top < y + h && f.bottom > y)
            x = std::max(x, f.x1 - f.depth * kIndent);
    }
    return x + m_depth * kIndent;
}

int FloatMargins::rightAt(int y, int h) const {
    int x = m_right;
    for (const Float& f : m_rightFloats) {
        if (f.top < y + h && f.bottom > y)
            x = std::min(x, f.x0);
    }
    return x;
}

int FloatMargins::addLeft(int top, int width, int height) {
    const int x = leftAt(top, height);
    m_leftFloats.push_back({x, x + width, top, top + height, m_depth});
    return x;
}

int FloatMargins::addRight(int top, int width, int height) {
    const int x = rightAt(top, height) - width;
    m_rightFloats.push_back({x, x + width, top, top + height, m_depth});
    return x;
}

int FloatMargins::clearBelow(int sides) const {
    int y = 0;
    if (sides & 1) {
        for (const Float& f : m_leftFloats)
            y = std::max(y, f.bottom);
    }
    if (sides & 2) {
        for (const Float& f : m_rightFloats)
            y = std::max(y, f.bottom);
    }
    return y;
}

int FloatMargins::nextBottom(int y) const {
    int best = -1;
    for (const auto* list : {&m_leftFloats, &m_rightFloats}) {
        for (const Float& f : *list) {
            if (f.top <= y && f.bottom > y && (best < 0 || f.bottom < best))
                best = f.bottom;
        }
    }
    return best;
}

} // namespace qv
