/*
 * Derives the author line's font size from the page width: 800 pixels give 160 points.
 */
#include "session/text_page_texts.h"

#include <algorithm>

#include "platform/checked_math.h"
#include "platform/extended.h"

int32_t AuthorPagePoints(int32_t pageWidth) {
    return std::max(fp::Round(static_cast<Extended>(pageWidth) * 0.2), int32_t{1});
}
