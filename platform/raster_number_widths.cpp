/*
 * Measures each number character once and then answers width queries by adding table entries. The
 * constructor fills the table and compares its sums with Qt's layout, returning at the first
 * mismatch with addUp_ still false. From then on Width gives no value for any text in that font.
 */
#include "platform/raster_number_widths.h"

#include <QFontMetricsF>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr char kNumberCharacters[] = "0123456789,.-E";

// Qt's text width: the sum of the advances in 1/64 pixels, rounded to the
// nearest pixel with halves going up.
int32_t Rounded(int64_t advance64) { return static_cast<int32_t>((advance64 + 32) >> 6); }

int32_t Advance64(const QFontMetricsF& metrics, const QString& text) {
    // An advance in whole 1/64 pixels makes this product whole, so the cast drops nothing: 7.25
    // pixels give 464.
    return static_cast<int32_t>(metrics.horizontalAdvance(text) * 64);
}

}  // namespace

NumberWidths::NumberWidths(const QFontMetrics& metrics) {
    const QFontMetricsF exact(metrics);
    const std::string characters = kNumberCharacters;
    for (const char c : characters) {
        advance64_[static_cast<unsigned char>(c)] = Advance64(exact, QString(QChar::fromLatin1(c)));
    }
    for (const char digit : std::string("123456789")) {
        if (advance64_[static_cast<unsigned char>(digit)] != advance64_['0']) return;
    }
    // Every text of two and three number characters, fractions and rounding
    // included.
    for (const char a : characters) {
        for (const char b : characters) {
            // The space stands for no third character, so pairs are checked too.
            for (const char c : std::string(" ") + characters) {
                std::string text{a, b};
                if (c != ' ') text += c;
                const QString laidOut = QString::fromLatin1(text.data(), text.size());
                int64_t sum = 0;
                for (const char t : text) sum += advance64_[static_cast<unsigned char>(t)];
                if (Advance64(exact, laidOut) != sum) return;
                if (metrics.horizontalAdvance(laidOut) != Rounded(sum)) return;
            }
        }
    }
    addUp_ = true;
}

const NumberWidths& NumberWidths::Of(const QFontMetrics& metrics, int pixelSize) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<const NumberWidths>> checked;
    // Held while measuring, so two threads cannot both fill the same entry.
    const std::lock_guard lock(mutex);
    auto& widths = checked[pixelSize];
    if (!widths) widths.reset(new NumberWidths(metrics));
    // Stays valid after unlocking: entries are never erased or replaced. Later calls for this size
    // ignore `metrics`.
    return *widths;
}

std::optional<int32_t> NumberWidths::Width(const std::string& text) const {
    if (!addUp_) return std::nullopt;
    int64_t sum = 0;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The range test must come first, as it guards the index. Empty text skips the loop and
        // gives 0.
        if (code >= advance64_.size() || advance64_[code] == 0) return std::nullopt;
        sum += advance64_[code];
    }
    return Rounded(sum);
}
