/*
 * Turns doubles and longs into text and back without the locale, and builds the rules and refusal
 * messages that dialog number edits use. Parsing trims blanks, drops one leading '+', and takes a
 * text only when from_chars consumes all of it. NumberRange and the other rule makers wrap their
 * bounds in a lambda together with a matching message. NumberField remembers the last value it
 * showed, so that untouched text reads back exactly; IntegerField keeps nothing but its rule.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

namespace quarn::platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no '+'; a user may type one.
std::string_view WithoutPlus(std::string_view text) {
    // A '+' goes only when something other than a sign follows it. "+-3" and "++3" keep their '+'
    // and from_chars then refuses them. A lone "+" stays as it is and is refused too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}

std::string Between(const std::string& what, const std::string& low, const std::string& high) {
    return "Please enter " + what + " between " + low + " and " + high + ".";
}

// The text of a bound: an infinite one stands as the greatest finite double.
std::string BoundText(double bound) {
    // For example, an infinite high bound shows as "1.7976931348623157e+308" in the between
    // message.
    if (std::isinf(bound))
        bound = std::copysign(std::numeric_limits<double>::max(), bound);
    return ShortestText(bound);
}

}  // namespace

std::string ShortestText(double value) {
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string FixedText(double value) {
    // The widest finite double has 309 digits before the point.
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, r.ptr);
}

bool ParseWholeNumber(std::string_view text, double& value) {
    text = WithoutPlus(Trimmed(text));
    if (text.empty())
        return false;
    // Only decimal forms: from_chars would also take "inf" and "nan".
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!(first >= '0' && first <= '9') && first != '.')
        return false;
    double parsed = 0.0;
    const std::from_chars_result r =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    // A text beyond a double's range, such as "1e400", comes back with result_out_of_range and is
    // refused here. The end-pointer test refuses trailing text such as "12abc".
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseWholeInteger(std::string_view text, long& value) {
    text = WithoutPlus(Trimmed(text));
    if (text.empty())
        return false;
    long parsed = 0;
    // There is no point or exponent for an integer: in "3.0" the parse stops at '.', so the end
    // test refuses it. A value too large for a long gives result_out_of_range.
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

std::string EnterNumberText() { return "Please enter a number."; }

std::string EnterNumberBetweenText(double low, double high) {
    return Between("a number", BoundText(low), BoundText(high));
}

std::string EnterIntegerText() { return "Please enter an integer."; }

std::string EnterIntegerBetweenText(long low, long high) {
    return Between("an integer", std::to_string(low), std::to_string(high));
}

bool NumberRule::Accepts(double value) const {
    // NaN and infinities are refused before the rule's own test, so a rule's lambda only ever sees
    // finite values.
    return std::isfinite(value) && (!accepts || accepts(value));
}

NumberRule AnyNumber() { return {}; }

NumberRule NumberRange(double low, double high, Bound lowBound, Bound highBound) {
    NumberRule rule;
    rule.accepts = [=](double v) {
        const bool aboveLow = lowBound == Bound::Open ? v > low : v >= low;
        const bool belowHigh = highBound == Bound::Open ? v < high : v <= high;
        return aboveLow && belowHigh;
    };
    // A range open at one end reads better without the greatest double as its other bound.
    if (std::isinf(high) && !std::isinf(low))
        rule.refusal = "Please enter a number " + std::string(lowBound == Bound::Open ? "greater than " : "of at least ") +
                       ShortestText(low) + ".";
    else if (std::isinf(low) && !std::isinf(high))
        rule.refusal = "Please enter a number " + std::string(highBound == Bound::Open ? "less than " : "of at most ") +
                       ShortestText(high) + ".";
    else
        rule.refusal = EnterNumberBetweenText(low, high);
    return rule;
}

NumberRule PositiveNumber() {
    return NumberRange(0.0, std::numeric_limits<double>::infinity(), Bound::Open);
}

NumberRule NonNegativeNumber() {
    return NumberRange(0.0, std::numeric_limits<double>::infinity());
}

NumberRule WeightNumber() {
    NumberRule rule;
    rule.accepts = [](double v) { return v != 0.0; };
    rule.refusal = "Please enter a number greater than 0, or a negative number for none.";
    return rule;
}

// The bounds are an int's although the field reads a long, so "3000000000" parses but is refused
// with the between message.
IntegerRule AnyInteger() { return {INT_MIN, INT_MAX}; }

NumberField::NumberField(NumberRule rule) : m_rule(std::move(rule)) {}

std::string NumberField::Show(double value) {
    m_shownValue = value;
    m_shownText = ShortestText(value);
    m_shown = true;
    return m_shownText;
}

bool NumberField::Read(const std::string& text, double& value, std::string& refusal) const {
    double read = 0.0;
    // The comparison is on the exact text, untrimmed: " 0.1" after "0.1" was shown is parsed
    // again. The remembered value still meets the rule check below.
    if (m_shown && text == m_shownText) {
        // The text left as shown stands for the value shown, whatever a parse would give.
        read = m_shownValue;
    } else if (!ParseWholeNumber(text, read)) {
        refusal = EnterNumberText();
        return false;
    }
    if (!m_rule.Accepts(read)) {
        // A rule without its own message falls back to the plain number message.
        refusal = m_rule.refusal.empty() ? EnterNumberText() : m_rule.refusal;
        return false;
    }
    value = read;
    return true;
}

IntegerField::IntegerField(IntegerRule rule) : m_rule(rule) {}

std::string IntegerField::Show(long value) const { return std::to_string(value); }

bool IntegerField::Read(const std::string& text, long& value, std::string& refusal) const {
    long read = 0;
    if (!ParseWholeInteger(text, read)) {
        refusal = EnterIntegerText();
        return false;
    }
    // A text that is no integer and one out of range get different messages: the plain one above,
    // the bounds here.
    if (!m_rule.Accepts(read)) {
        refusal = m_rule.Refusal();
        return false;
    }
    value = read;
    return true;
}

}  // namespace quarn::platform
