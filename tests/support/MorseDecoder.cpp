#include "support/MorseDecoder.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace testsupport {

namespace {

const QHash<QString, QChar>& Letters()
{
    static const QHash<QString, QChar> table = [] {
        const char* codes[][2] = {
            {"A", ".-"},    {"B", "-..."},  {"C", "-.-."},  {"D", "-.."},   {"E", "."},     {"F", "..-."},
            {"G", "--."},   {"H", "...."},  {"I", ".."},    {"J", ".---"},  {"K", "-.-"},   {"L", ".-.."},
            {"M", "--"},    {"N", "-."},    {"O", "---"},   {"P", ".--."},  {"Q", "--.-"},  {"R", ".-."},
            {"S", "..."},   {"T", "-"},     {"U", "..-"},   {"V", "...-"},  {"W", ".--"},   {"X", "-..-"},
            {"Y", "-.--"},  {"Z", "--.."},  {"0", "-----"}, {"1", ".----"}, {"2", "..---"}, {"3", "...--"},
            {"4", "....-"}, {"5", "....."}, {"6", "-...."}, {"7", "--..."}, {"8", "---.."}, {"9", "----."},
            {"/", "-..-."}, {"?", "..--.."}, {".", ".-.-.-"}, {",", "--..--"}, {"=", "-...-"}};
        QHash<QString, QChar> t;
        for (const auto& c : codes)
            t.insert(QString::fromLatin1(c[1]), QLatin1Char(c[0][0]));
        return t;
    }();
    return table;
}

} // namespace

QString MorseIn(const std::vector<float>& samples)
{
    // The envelope in 5 ms steps, averaged over a PSK31 symbol so that the
    // over's phase reversals read as steady tone.
    constexpr size_t kStep = 40;
    constexpr int kSmooth = 7;
    std::vector<double> level;
    for (size_t i = 0; i + kStep <= samples.size(); i += kStep) {
        double sum = 0;
        for (size_t k = i; k < i + kStep; ++k)
            sum += std::abs(samples[k]);
        level.push_back(sum / kStep);
    }
    std::vector<double> smooth(level.size(), 0.0);
    for (size_t i = 0; i < level.size(); ++i) {
        double sum = 0;
        int n = 0;
        for (int d = -kSmooth / 2; d <= kSmooth / 2; ++d)
            if (const long j = long(i) + d; j >= 0 && j < long(level.size()))
                sum += level[size_t(j)], ++n;
        smooth[i] = sum / n;
    }
    const double peak = smooth.empty() ? 0.0 : *std::max_element(smooth.begin(), smooth.end());
    if (peak <= 0)
        return QString();
    struct Run {
        bool on;
        int length;
    };
    std::vector<Run> runs;
    for (double v : smooth) {
        const bool on = v > 0.3 * peak;
        if (runs.empty() || runs.back().on != on)
            runs.push_back({on, 0});
        ++runs.back().length;
    }
    // Tone longer than half a second is no Morse element (a dash at the
    // slowest speed lasts 384 ms; a PSK over, with its idle before and after,
    // two seconds at least): what is keyed after the last such stretch is the
    // identification.
    constexpr int kLongest = 100;
    size_t first = 0;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].on && runs[i].length > kLongest)
            first = i + 1;
    int unit = 0;
    for (size_t i = first; i < runs.size(); ++i)
        if (runs[i].on && (unit == 0 || runs[i].length < unit))
            unit = runs[i].length;
    if (unit == 0)
        return QString();
    QString text, letter;
    const auto endLetter = [&] {
        if (!letter.isEmpty())
            text += Letters().value(letter, QLatin1Char('#'));
        letter.clear();
    };
    for (size_t i = first; i < runs.size(); ++i) {
        const double units = double(runs[i].length) / unit;
        if (runs[i].on) {
            letter += units < 2 ? QLatin1Char('.') : QLatin1Char('-');
        } else if (units >= 2) {
            endLetter();
            // A gap at the end is the silence after the identification.
            if (units >= 5 && i + 1 < runs.size() && !text.isEmpty())
                text += QLatin1Char(' ');
        }
    }
    endLetter();
    return text;
}

} // namespace testsupport
