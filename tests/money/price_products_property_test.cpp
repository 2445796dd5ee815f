// Every price that multiplies is the decimal product of what the appraiser sees: random costs,
// weights (carats, grams and pennyweights, from 0.001 to the largest the boxes take, stored as
// singles as the weight screens store them), numbers of pieces, discount and markup percents
// and every value rounding factor, half of them placed on or within a millionth of a half unit
// of the rounding (a half-cent, a half-dollar...), go through the calculator that every price
// screen runs. The panels show the exact product by the money format, the retail is the exact
// product rounded by the factor, halves away from zero, and a store writes the doubles nearest
// to those amounts. A sample of them goes through the five price screens themselves. The
// reference is integer arithmetic in units of 10^-13 dollars.
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "core/DecimalMoney.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "core/PriceCalculator.h"
#include "quillon/pricing/PriceScreen.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInNames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

using namespace quillon::pricing;

namespace {

using Int = __int128;

Int pow10(int n) {
    Int p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::string digitsOf(Int v) {
    if (v == 0)
        return "0";
    const bool negative = v < 0;
    std::string out;
    for (Int m = negative ? -v : v; m > 0; m /= 10)
        out.insert(out.begin(), char('0' + int(m % 10)));
    return negative ? "-" + out : out;
}

// "12.345" for 12345 at three decimals.
std::string fixedText(Int v, int decimals) {
    const bool negative = v < 0;
    std::string d = digitsOf(negative ? -v : v);
    if (decimals > 0) {
        if (int(d.size()) <= decimals)
            d.insert(0, size_t(decimals + 1 - int(d.size())), '0');
        d.insert(d.size() - size_t(decimals), 1, '.');
    }
    return negative ? "-" + d : d;
}

// An amount in units of 10^-13 dollars.
constexpr int kScale = 13;

// The double nearest to the amount.
double nearestDouble(Int v) {
    const std::string text = digitsOf(v) + "e-" + std::to_string(kScale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Halves away from zero to whole units of 10^-decimals dollars, back in 10^-13.
Int roundAway(Int v, int decimals) {
    const Int unit = pow10(kScale - decimals);
    const Int magnitude = v < 0 ? -v : v;
    const Int rounded = (magnitude + unit / 2) / unit * unit;
    return v < 0 ? -rounded : rounded;
}

// The money format: "$", a minus sign for a negative amount that does not round to zero, the
// whole dollars grouped by thousands, and the display code's decimals.
std::string moneyText(Int v, int displayCode) {
    const int decimals = -displayCode;
    const Int r = roundAway(v, decimals);
    const Int units = (r < 0 ? -r : r) / pow10(kScale - decimals);
    const std::string whole = digitsOf(units / pow10(decimals));
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    std::string out = "$";
    if (r < 0)
        out += '-';
    out += grouped;
    if (decimals > 0) {
        std::string frac = digitsOf(units % pow10(decimals));
        frac.insert(0, size_t(decimals) - frac.size(), '0');
        out += "." + frac;
    }
    return out;
}

// The value rounding factor's rule: codes 1 to -3 round to tens ... thousandths, halves away
// from zero, from their threshold on (code x 10, or 1 / |code x 10|); any other code, and a
// value below the threshold, leaves the value as it is.
Int roundByFactor(Int v, int code) {
    if (code > 1 || code < -3)
        return v;
    const Int one = pow10(kScale);
    const bool below = code >= 0 ? v < Int(code) * 10 * one : v * Int(-code) * 10 < one;
    if (below)
        return v;
    return roundAway(v, -code);
}

Int gcd(Int a, Int b) {
    if (a < 0)
        a = -a;
    while (b != 0) {
        const Int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The inverse of a modulo m (a and m coprime).
Int inverse(Int a, Int m) {
    Int r0 = m, r1 = a % m, s0 = 0, s1 = 1;
    while (r1 != 0) {
        const Int q = r0 / r1;
        Int t = r0 - q * r1;
        r0 = r1;
        r1 = t;
        t = s0 - q * s1;
        s0 = s1;
        s1 = t;
    }
    return (s0 % m + m) % m;
}

enum class Unit { Carat, Gram, Dwt };

struct PriceCase {
    PriceKind kind = PriceKind::Combined;
    Unit unit = Unit::Carat;
    Int weight = 0; // thousandths
    std::string weightText;
    int16_t quantity = 1;
    Int cost = 0;                 // cents
    Int discount = 0, markup = 0; // hundredths of a percent
    std::string discountText, markupText;
    int16_t rounding = 0, display = -2;
    bool placed = false; // on or next to a half unit of the rounding

    std::string costText() const { return fixedText(cost, 2); }
    // What the weight, pieces or nothing multiply the cost by, in thousandths.
    Int factor() const {
        switch (kind) {
        case PriceKind::ByWeight:
            return weight;
        case PriceKind::PerPiece:
            return Int(quantity) * 1000;
        default:
            return 1000;
        }
    }
    // The exact amounts in 10^-13.
    Int total() const { return cost * factor() * pow10(8); }
    Int discountAmount() const { return cost * factor() * discount * pow10(4); }
    Int running() const { return total() - discountAmount(); }
    Int markupAmount() const { return cost * factor() * (10000 - discount) * markup; }
    Int retail() const { return roundByFactor(running() + markupAmount(), rounding); }
    std::string describe() const {
        const char* units[] = {"ct", "g", "dwt"};
        std::string s = "$" + costText();
        if (kind == PriceKind::ByWeight)
            s += " x " + weightText + " " + units[int(unit)];
        if (kind == PriceKind::PerPiece)
            s += " x " + std::to_string(quantity) + " pieces";
        return s + ", less " + discountText + " %, plus " + markupText + " %, rounding " +
               std::to_string(rounding) + ", display " + std::to_string(display);
    }
};

// A weight of at most seven significant digits (what a single holds and gives back), from
// 0.001 to the largest that the unit's boxes take: 99.99 ct a stone times 999 stones, 1,000 g
// or dwt a piece times 999 pieces.
Int anyWeight(std::mt19937_64& random, Unit unit) {
    const Int largest = unit == Unit::Carat ? Int(99890010) : Int(999000000);
    for (;;) {
        const int decimals = std::uniform_int_distribution<int>(0, 3)(random);
        const int digits = std::uniform_int_distribution<int>(1, 7)(random);
        const int64_t mantissa =
            std::uniform_int_distribution<int64_t>(1, int64_t(pow10(digits)) - 1)(random);
        const Int thousandths = Int(mantissa) * pow10(3 - decimals);
        if (thousandths >= 1 && thousandths <= largest)
            return thousandths;
    }
}

// A percent as the five-character box takes it: 0 to 99.99 in hundredths, or whole up to 500.
Int anyPercent(std::mt19937_64& random) {
    switch (random() % 4) {
    case 0:
        return 0;
    case 1:
        return Int(std::uniform_int_distribution<int>(0, 500)(random)) * 100;
    case 2:
        return Int(std::uniform_int_distribution<int>(0, 999)(random)) * 10;
    default:
        return std::uniform_int_distribution<int>(0, 9999)(random);
    }
}

// The text of a percent, empty for some zeros.
std::string percentText(Int hundredths, std::mt19937_64& random) {
    if (hundredths == 0 && random() % 2 == 0)
        return "";
    std::string t = fixedText(hundredths, 2);
    while (t.back() == '0')
        t.pop_back();
    if (t.back() == '.')
        t.pop_back();
    return t;
}

constexpr Int kLargestCost = 999999999999; // $9,999,999,999.99: ten characters and more

// One case; `placed` asks for the cost that puts the running price on, or within a millionth
// of a dollar of, a half unit of the rounding (half of the display unit where the factor does
// not round).
PriceCase anyCase(std::mt19937_64& random, bool placed) {
    for (;;) {
        PriceCase c;
        const int kinds = int(random() % 3);
        c.kind = kinds == 0 ? PriceKind::ByWeight
                            : (kinds == 1 ? PriceKind::PerPiece : PriceKind::Combined);
        c.unit = Unit(random() % 3);
        c.weight = anyWeight(random, c.unit);
        c.weightText = fixedText(c.weight, 3);
        while (c.weightText.back() == '0')
            c.weightText.pop_back();
        if (c.weightText.back() == '.')
            c.weightText.pop_back();
        c.quantity = int16_t(std::uniform_int_distribution<int>(1, 999)(random));
        c.discount = random() % 3 == 0 ? anyPercent(random) : 0;
        c.markup = random() % 2 == 0 ? anyPercent(random) : 0;
        if (c.discount > 10000)
            c.discount = 10000;
        c.discountText = percentText(c.discount, random);
        c.markupText = percentText(c.markup, random);
        const int16_t codes[] = {1, 0, -1, -2, -3, -4, 2};
        c.rounding = codes[random() % 7];
        // The setup program refuses a rounding finer than the display.
        const int coarsest = c.rounding >= -3 && c.rounding <= 1 ? std::min<int>(c.rounding, 0) : 0;
        c.display = int16_t(std::uniform_int_distribution<int>(-4, coarsest)(random));
        // Costs of every size: the number of digits first.
        const int digits = std::uniform_int_distribution<int>(1, 12)(random);
        c.cost = std::uniform_int_distribution<int64_t>(1, int64_t(pow10(digits)) - 1)(random);
        if (!placed)
            return c;

        // cost x k = the running price + markup, in 10^-13.
        const Int k = c.factor() * (10000 - c.discount) * (10000 + c.markup);
        const int unitDecimals = c.rounding >= -3 && c.rounding <= 1 ? -c.rounding : -c.display;
        const Int unit = pow10(kScale - unitDecimals);
        const Int g = gcd(k % unit, unit);
        // The nearest value to the half that the steps of k can reach, within 10^-6 dollars.
        const Int window = pow10(kScale - 6);
        Int target = unit / 2;
        const Int off = target % g;
        if (off != 0) {
            if (off <= window)
                target -= off;
            else if (g - off <= window)
                target += g - off;
            else
                continue;
        }
        const Int m = unit / g;
        Int cost = (target / g) % m * inverse((k / g) % m, m) % m;
        if (cost == 0)
            cost = m;
        if (cost > kLargestCost)
            continue;
        // Any cost of the same class up to the largest.
        const int64_t steps = int64_t((kLargestCost - cost) / m);
        cost += m * Int(std::uniform_int_distribution<int64_t>(
                        0, std::min<int64_t>(steps, 1000000))(random));
        c.cost = cost;
        c.placed = true;
        // Below the threshold no rounding applies: such a case is no longer placed.
        if (roundByFactor(c.running() + c.markupAmount(), c.rounding) ==
            c.running() + c.markupAmount())
            continue;
        return c;
    }
}

// The first few failures of a property, and how many there were.
struct Failures {
    int count = 0;
    std::string examples;
    void add(const std::string& what) {
        if (++count <= 8)
            examples += "\n  " + what;
    }
};

class PriceProducts : public ::testing::Test {
protected:
    PriceProducts() {
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
    }
    ~PriceProducts() override { Factors.Value_Display_Factor = -2; }
};

TEST_F(PriceProducts, EveryAmountIsTheDecimalProductRoundedByTheRule) {
    std::mt19937_64 random(20261216);
    Failures failures;
    int placed = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const PriceCase c = anyCase(random, i % 2 == 0);
        placed += c.placed;
        Factors.Value_Display_Factor = c.display;
        PriceInputs in;
        in.kind = c.kind;
        in.cost = QString::fromStdString(c.costText());
        in.discount = QString::fromStdString(c.discountText);
        in.markup = QString::fromStdString(c.markupText);
        in.quantity = c.quantity;
        in.totalWeight = ParseLocaleNumber(QString::fromStdString(c.weightText));
        in.valueRounding = c.rounding;
        const PriceAmounts a = ComputePriceAmounts(in);
        const StoredAmounts s = AmountsToStore(c.kind, a, QString());

        const Int expected[] = {c.total(), c.discountAmount(), c.markupAmount(), c.retail()};
        const Decimal* computed[] = {&a.totalCost, &a.discountAmount, &a.markupAmount,
                                     &a.computedRetail};
        const double stored[] = {s.cost, s.discount, s.markup, s.retail};
        const char* names[] = {"total", "discount", "markup", "retail"};
        for (int k = 0; k < 4; ++k) {
            const std::string shown = FormatMoney(*computed[k]).toStdString();
            const std::string want = moneyText(expected[k], c.display);
            if (shown != want || stored[k] != nearestDouble(expected[k])) {
                failures.add(c.describe() + ": " + names[k] + " shows " + shown + ", not " + want +
                             "; stores " + std::to_string(stored[k]) + ", not " +
                             fixedText(expected[k], kScale));
                break;
            }
        }
    }
    EXPECT_GE(placed, count * 2 / 5) << "cases placed next to a half unit";
    EXPECT_EQ(failures.count, 0) << failures.examples;
}

// The five price screens on a sample of the cases: the panels and what OK stores.
class PriceScreensProducts : protected test::QuillonScreenStack, public ::testing::Test {
protected:
    PriceScreensProducts() {
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(kBelow, [] { return new test::StandIn(false); });
        GoToForm(kBelow);
    }
    ~PriceScreensProducts() override {
        Factors.Value_Display_Factor = -2;
        Factors.Value_Rounding_Factor = 0;
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    // Opens the screen over the stand-in, prices by the case and presses OK; the panels.
    QStringList price(const QString& name, const PriceCase& c, int16_t method) {
        CallForm(name, 0);
        QCoreApplication::processEvents();
        auto* screen = qobject_cast<PriceScreen*>(CurrentForm());
        if (!screen)
            return {};
        screen->btnPrice_Click(method);
        screen->txtDiscount->setText(QString::fromStdString(c.discountText));
        screen->txtMarkup->setText(QString::fromStdString(c.markupText));
        screen->txtCostPrice->setText(QString::fromStdString(c.costText()));
        const QStringList panels = {screen->pnlCostPrice->text(), screen->pnlDiscount->text(),
                                    screen->pnlMarkup->text(), screen->pnlRetailPrice->text()};
        screen->cmdOk_Click();
        QCoreApplication::processEvents();
        return panels;
    }

    const QString kBelow = standins::frmBelow;
};

template <class Rec> std::array<double, 4> storedOf(const Rec& r) {
    return {r.numCost_Price, r.numDiscount, r.numMarkup, r.numRetail_Price};
}

TEST_F(PriceScreensProducts, EachScreenShowsAndStoresTheDecimalProduct) {
    std::mt19937_64 random(1216);
    Failures failures;
    for (int i = 0; i < 40; ++i) {
        for (int screen = 0; screen < 5; ++screen) {
            PriceCase c = anyCase(random, i % 2 == 0);
            // What the boxes take (ten characters of cost) and the amounts may be: no more
            // than the largest amount.
            const Int largest = Int(9999999999999) * pow10(kScale - 2);
            const Int amounts[] = {c.total(), c.discountAmount(), c.markupAmount(), c.retail()};
            if (c.costText().size() > 10 ||
                std::any_of(std::begin(amounts), std::end(amounts),
                            [&](Int a) { return (a < 0 ? -a : a) > largest; })) {
                --screen;
                continue;
            }
            Factors.Value_Display_Factor = c.display;
            Factors.Value_Rounding_Factor = c.rounding;
            const float weight = ParseLocaleNumber(QString::fromStdString(c.weightText));
            // Method indices: 0 by weight (stones, metals), 1 each piece, 2 combined.
            int16_t method = c.kind == PriceKind::ByWeight   ? 0
                             : c.kind == PriceKind::PerPiece ? 1
                                                             : 2;
            QStringList panels;
            std::array<double, 4> stored{};
            switch (screen) {
            case 0:
                ResetGemRecord();
                CurrentGem.numQuantity = c.quantity;
                CurrentGem.numTotal_Weight = weight;
                c.unit = Unit::Carat;
                panels = price(screens::frmGemPrice, c, method);
                stored = storedOf(CurrentGem);
                break;
            case 1:
                ResetMetalRecord();
                CurrentMetal.numQuantity = c.quantity;
                CurrentMetal.numTotal_Weight = weight;
                panels = price(screens::frmMetalPrc, c, method);
                stored = storedOf(CurrentMetal);
                break;
            default: {
                if (c.kind == PriceKind::ByWeight) {
                    c.kind = PriceKind::PerPiece;
                    method = 1;
                }
                if (screen == 2) {
                    ResetPearlRecord();
                    CurrentPearl.numQuantity = c.quantity;
                    panels = price(screens::frmPearlPrc, c, method);
                    stored = storedOf(CurrentPearl);
                } else if (screen == 3) {
                    ResetWatchRecord();
                    CurrentWatch.numQuantity = c.quantity;
                    panels = price(screens::frmWatchPrc, c, method);
                    stored = storedOf(CurrentWatch);
                } else {
                    ResetMiscRecord();
                    CurrentMisc.numQuantity = c.quantity;
                    panels = price(screens::frmMiscPrc, c, method);
                    stored = storedOf(CurrentMisc);
                }
            }
            }
            const Int expected[] = {c.total(), c.discountAmount(), c.markupAmount(), c.retail()};
            for (int k = 0; k < 4; ++k) {
                const std::string want = moneyText(expected[k], c.display);
                const std::string shown = panels.value(k).toStdString();
                if (shown != want || stored[size_t(k)] != nearestDouble(expected[k])) {
                    failures.add("screen " + std::to_string(screen) + ", " + c.describe() +
                                 ": panel " + std::to_string(k) + " shows " + shown + ", not " +
                                 want + "; stores " + std::to_string(stored[size_t(k)]) + ", not " +
                                 fixedText(expected[k], kScale));
                    break;
                }
            }
            ASSERT_EQ(CurrentForm()->objectName(), kBelow) << c.describe();
        }
    }
    EXPECT_EQ(failures.count, 0) << failures.examples;
}

} // namespace
