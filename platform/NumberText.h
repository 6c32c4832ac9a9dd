// Numbers as the user reads and types them in dialog edits. A double is shown in the
// shortest text that reads back to the same bits, and a text counts as a number only when
// the whole of it is one: "12abc", "1 2" and an empty edit are refused, blanks around the
// number are not. Conversions ignore the process locale (a decimal comma never sneaks in).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarn::platform {

// The shortest decimal text that reads back as `value`: "0.1", "1e-07", "123456.789",
// "1.5707963267948966", "100". Infinities and NaN give "inf", "-inf", "nan".
std::string ShortestText(double value);
// Six decimals, as "%f" writes in the C locale: "0.100000", "-3.000000".
std::string FixedText(double value);

// True with the value when the whole text, blanks around it allowed, is one finite
// decimal number (an optional sign, digits with an optional point, an optional exponent).
// A number too large or too small for a double is refused.
bool ParseWholeNumber(std::string_view text, double& value);
// The same for a whole decimal integer that fits a long.
bool ParseWholeInteger(std::string_view text, long& value);

// The refusals of a number edit: "Please enter a number.", "Please enter a number between
// LOW and HIGH." (the bounds as ShortestText writes them), and the integer forms.
std::string EnterNumberText();
std::string EnterNumberBetweenText(double low, double high);
std::string EnterIntegerText();
std::string EnterIntegerBetweenText(long low, long high);

enum class Bound { Closed, Open };

// What a number edit accepts beyond being a finite number, and what it says otherwise.
struct NumberRule {
    std::function<bool(double)> accepts;  // empty: every finite number
    std::string refusal;                  // the message when `accepts` says no

    bool Accepts(double value) const;
};

// Every finite number.
NumberRule AnyNumber();
// low..high with each bound closed or open; an infinite bound is no bound. The refusal
// names the bounds, the greatest finite double standing for an infinite one.
NumberRule NumberRange(double low, double high, Bound lowBound = Bound::Closed,
                       Bound highBound = Bound::Closed);
// Greater than 0 (radius, coefficients, sizes).
NumberRule PositiveNumber();
// At least 0.
NumberRule NonNegativeNumber();
// A discrete weight: greater than 0, or negative for none; 0 is refused.
NumberRule WeightNumber();

struct IntegerRule {
    long low;
    long high;

    bool Accepts(long value) const { return value >= low && value <= high; }
    // "Please enter an integer between LOW and HIGH."
    std::string Refusal() const { return EnterIntegerBetweenText(low, high); }
};

// An integer that fits an int.
IntegerRule AnyInteger();

// One number edit's text and value. Show gives the text for a value and remembers both;
// Read takes the edit's text back: the text shown, untouched, gives the value shown bit for
// bit (whatever the text would parse to); another text must be a whole number the rule
// accepts. A refused text leaves `value` as it was and says why in `refusal`.
class NumberField {
public:
    explicit NumberField(NumberRule rule = AnyNumber());

    std::string Show(double value);
    bool Read(const std::string& text, double& value, std::string& refusal) const;

    const NumberRule& Rule() const { return m_rule; }
    const std::string& ShownText() const { return m_shownText; }

private:
    NumberRule m_rule;
    std::string m_shownText;
    double m_shownValue = 0.0;
    bool m_shown = false;
};

// The same for an integer edit.
class IntegerField {
public:
    explicit IntegerField(IntegerRule rule = AnyInteger());

    std::string Show(long value) const;
    bool Read(const std::string& text, long& value, std::string& refusal) const;

    const IntegerRule& Rule() const { return m_rule; }

private:
    IntegerRule m_rule;
};

}  // namespace quarn::platform
