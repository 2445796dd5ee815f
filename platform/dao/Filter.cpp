// The filter language: LIKE patterns, criteria and sort texts, turned into SQL with every
// value bound as a parameter.
#define QT_USE_QSTRINGBUILDER
#include "platform/dao/Internal.h"

#include <QDate>

#include <algorithm>

namespace platform::dao {

QString quoteText(QStringView text) { return detail::quoteSqlText(text); }

QString escapeLikeText(QStringView text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') ||
            c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

QString literalPrefixCriteria(QStringView column, QStringView typed) {
    return QLatin1Char('[') + column.toString() + QLatin1String("] LIKE ") +
           quoteText(QString(escapeLikeText(typed) + QLatin1Char('*')));
}

QString literalEqualsCriteria(QStringView column, QStringView typed) {
    return QLatin1Char('[') + column.toString() + QLatin1String("] = ") + quoteText(typed);
}

} // namespace platform::dao

namespace platform::dao::detail {

// ---- LIKE patterns -----------------------------------------------------------------------

namespace {

char32_t fold(char32_t c) { return QChar::toCaseFolded(c); }

// The code point at `i` of `s` and the index after it.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype* next) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        *next = i + 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    *next = i + 1;
    return c.unicode();
}

} // namespace

LikePattern::LikePattern(QStringView pattern) {
    const QList<uint> cps = pattern.toUcs4();
    const qsizetype n = cps.size();
    auto charToken = [](char32_t c) {
        Token t(Token::Char);
        t.ch = fold(c);
        return t;
    };
    bool malformed = false;
    for (qsizetype i = 0; i < n && !malformed; ++i) {
        const char32_t c = cps[i];
        if (c == U'*') {
            if (tokens_.empty() || tokens_.back().kind != Token::Star)
                tokens_.push_back(Token(Token::Star));
        } else if (c == U'?') {
            tokens_.push_back(Token(Token::Any));
        } else if (c == U'#') {
            tokens_.push_back(Token(Token::Digit));
        } else if (c == U'[') {
            qsizetype j = i + 1;
            while (j < n && cps[j] != U']')
                ++j;
            if (j >= n) {
                // A "[" without its "]" is the character itself; the rest keeps its meaning.
                tokens_.push_back(charToken(c));
                continue;
            }
            qsizetype k = i + 1;
            Token set(Token::Set);
            if (k < j && cps[k] == U'!') {
                set.negated = true;
                ++k;
            }
            for (; k < j; ++k) {
                if (k + 2 < j && cps[k + 1] == U'-') {
                    if (cps[k] > cps[k + 2]) {
                        malformed = true;
                        break;
                    }
                    set.ranges.emplace_back(cps[k], cps[k + 2]);
                    k += 2;
                } else {
                    set.ranges.emplace_back(cps[k], cps[k]);
                }
            }
            if (!set.negated && set.ranges.size() == 1 &&
                set.ranges[0].first == set.ranges[0].second) {
                tokens_.push_back(charToken(set.ranges[0].first));
                tokens_.back().negated = false;
            } else if (set.negated || !set.ranges.empty()) {
                tokens_.push_back(std::move(set));
            }
            // "[]" matches no character at all: nothing to add.
            i = j;
        } else {
            tokens_.push_back(charToken(c));
        }
    }
    if (malformed) {
        // A malformed pattern matches only its own text.
        tokens_.clear();
        for (uint c : cps)
            tokens_.push_back(charToken(c));
        prefix_ = pattern.toString();
        literal_ = true;
        return;
    }
    prefixOnly_ = !tokens_.empty() && tokens_.back().kind == Token::Star;
    for (size_t i = 0; i + 1 < tokens_.size(); ++i)
        prefixOnly_ = prefixOnly_ && tokens_[i].kind == Token::Char;
    // The literal beginning, in the pattern's own letters (the collation ignores case).
    literal_ = true;
    QString prefix;
    for (const Token& t : tokens_) {
        if (t.kind != Token::Char) {
            literal_ = false;
            break;
        }
    }
    // Recover the unfolded characters from the pattern for the prefix.
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        if (c == U'*' || c == U'?' || c == U'#')
            break;
        if (c == U'[') {
            qsizetype j = i + 1;
            while (j < n && cps[j] != U']')
                ++j;
            if (j >= n) { // unclosed: the character itself
                prefix += QLatin1Char('[');
                continue;
            }
            if (j == i + 2 && cps[i + 1] != U'!') {
                prefix += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cps[i + 1]), 1);
                i = j;
                continue;
            }
            if (j == i + 1) { // "[]"
                i = j;
                continue;
            }
            break;
        }
        prefix += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cps[i]), 1);
    }
    prefix_ = prefix;
}

bool LikePattern::inSet(const Token& t, char32_t c) {
    const char32_t variants[] = {c, fold(c), QChar::toUpper(c), QChar::toLower(c)};
    for (const auto& [lo, hi] : t.ranges)
        for (char32_t v : variants)
            if (v >= lo && v <= hi)
                return true;
    return false;
}

bool LikePattern::matches(QStringView value) const {
    const size_t T = tokens_.size();
    const qsizetype n = value.size();
    size_t t = 0;
    qsizetype v = 0;
    size_t starT = size_t(-1);
    qsizetype starV = 0;
    while (v < n) {
        qsizetype next = 0;
        const char32_t c = codePointAt(value, v, &next);
        bool one = false;
        if (t < T) {
            const Token& tok = tokens_[t];
            switch (tok.kind) {
            case Token::Char:
                one = fold(c) == tok.ch;
                break;
            case Token::Any:
                one = true;
                break;
            case Token::Digit:
                one = c >= U'0' && c <= U'9';
                break;
            case Token::Set:
                one = inSet(tok, c) != tok.negated;
                break;
            case Token::Star:
                starT = t++;
                starV = v;
                continue;
            }
        }
        if (one) {
            ++t;
            v = next;
        } else if (starT != size_t(-1)) {
            t = starT + 1;
            qsizetype after = 0;
            codePointAt(value, starV, &after);
            starV = after;
            v = starV;
        } else {
            return false;
        }
    }
    while (t < T && tokens_[t].kind == Token::Star)
        ++t;
    return t == T;
}

// ---- Criteria ----------------------------------------------------------------------------

namespace {

[[noreturn]] void syntax(QStringView text, const QString& what) {
    fail(errors::SyntaxInQuery,
         QStringLiteral("Syntax error (%1) in query expression '%2'.").arg(what, text.toString()));
}

// The end of the number that begins at `i` (a digit, a point, or a minus sign before one of
// them): its digits, points and exponents. `real` when it has a point or an exponent.
qsizetype numberEnd(QStringView s, qsizetype i, bool* real) {
    *real = s[i] == QLatin1Char('.');
    ++i;
    while (i < s.size()) {
        const QChar d = s[i];
        if (d.isDigit()) {
            ++i;
        } else if (d == QLatin1Char('.')) {
            *real = true;
            ++i;
        } else if ((d == QLatin1Char('e') || d == QLatin1Char('E')) && i + 1 < s.size()) {
            *real = true;
            ++i;
            if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))
                ++i;
        } else {
            break;
        }
    }
    return i;
}

struct Tok {
    enum Kind {
        End,
        Name,
        Number,
        String,
        Date,
        Op,
        LParen,
        RParen,
        Comma,
        Placeholder
    } kind = End;
    QStringView view; // Name: the name; Op: the operator; Number: its digits
    QString text;     // String / Date: the value
    QVariant number;
    bool bracketed = false;
    qsizetype at = 0, end = 0; // where a Number lies in the text
};

class Lexer {
public:
    explicit Lexer(QStringView s) : s_(s) { advance(); }
    const Tok& peek() const { return cur_; }
    Tok take() {
        Tok t = cur_;
        advance();
        return t;
    }
    QStringView source() const { return s_; }
    bool isKeyword(const char* kw) const {
        return cur_.kind == Tok::Name && !cur_.bracketed &&
               cur_.view.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool acceptKeyword(const char* kw) {
        if (!isKeyword(kw))
            return false;
        advance();
        return true;
    }

private:
    void advance() {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        cur_ = Tok{};
        if (i_ >= s_.size())
            return;
        const QChar c = s_[i_];
        if (c == QLatin1Char('?')) {
            // Outside quotes a "?" stands for the next of the values handed in with the text.
            cur_.kind = Tok::Placeholder;
            ++i_;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
            cur_.kind = c == QLatin1Char('(')   ? Tok::LParen
                        : c == QLatin1Char(')') ? Tok::RParen
                                                : Tok::Comma;
            ++i_;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cur_.kind = Tok::String;
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    syntax(s_, QStringLiteral("missing closing quote"));
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        cur_.text += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                cur_.text += s_[i_++];
            }
        } else if (c == QLatin1Char('#')) {
            const qsizetype end = s_.indexOf(QLatin1Char('#'), i_ + 1);
            if (end < 0)
                syntax(s_, QStringLiteral("missing closing #"));
            const QString body = s_.mid(i_ + 1, end - i_ - 1).trimmed().toString();
            i_ = end + 1;
            const QDate d = QDate::fromString(body.left(10), Qt::ISODate);
            if (body.size() < 10 || !d.isValid())
                syntax(s_, QStringLiteral("date #YYYY-MM-DD#"));
            cur_.kind = Tok::Date;
            cur_.text = body;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s_.indexOf(QLatin1Char(']'), i_ + 1);
            if (end < 0)
                syntax(s_, QStringLiteral("missing ]"));
            cur_.kind = Tok::Name;
            cur_.bracketed = true;
            cur_.view = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
        } else if (c.isDigit() || c == QLatin1Char('.') ||
                   (c == QLatin1Char('-') && i_ + 1 < s_.size() &&
                    (s_[i_ + 1].isDigit() || s_[i_ + 1] == QLatin1Char('.')))) {
            const qsizetype start = i_;
            bool isReal = false;
            i_ = numberEnd(s_, i_, &isReal);
            const QStringView num = s_.mid(start, i_ - start);
            bool ok = false;
            cur_.kind = Tok::Number;
            cur_.at = start;
            cur_.end = i_;
            if (!isReal) {
                const qlonglong v = num.toLongLong(&ok);
                if (ok)
                    cur_.number = v;
            }
            if (!ok) {
                const double v = QLocale::c().toDouble(num, &ok);
                if (!ok)
                    syntax(s_, QStringLiteral("number '%1'").arg(num.toString()));
                cur_.number = v;
            }
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_')))
                ++i_;
            cur_.kind = Tok::Name;
            cur_.view = s_.mid(start, i_ - start);
        } else {
            static const char* const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
            for (const char* op : ops) {
                const QLatin1String o(op);
                if (s_.mid(i_).startsWith(o)) {
                    cur_.kind = Tok::Op;
                    cur_.view =
                        o == QLatin1String("!=") ? QStringView(u"<>") : s_.mid(i_, o.size());
                    i_ += o.size();
                    return;
                }
            }
            syntax(s_, QStringLiteral("unexpected '%1'").arg(c));
        }
    }

    QStringView s_;
    qsizetype i_ = 0;
    Tok cur_;
};

// A whole number of a criteria text: where it lies, and its value.
struct WholeNumber {
    qsizetype at, end;
    qint64 value;
};

// Where each bind of a plan comes from (see DynasetPlan).
struct Spans {
    const std::vector<WholeNumber>* numbers = nullptr; // the text's whole numbers
    std::vector<DynasetPlan::Bind>* binds = nullptr;
    bool reusable = true; // the SQL does not depend on the numbers or values themselves
};

class CriteriaParser {
public:
    CriteriaParser(QStringView text, const TableInfo& t, const QVariantList& values,
                   Spans* plan = nullptr)
        : lx_(text), t_(t), values_(values), plan_(plan) {}

    SqlFilter run() {
        SqlFilter f;
        f.sql = orExpr();
        if (lx_.peek().kind != Tok::End)
            syntax(lx_.source(), QStringLiteral("unexpected text after the expression"));
        if (nextValue_ != values_.size())
            syntax(lx_.source(), QStringLiteral("%1 values for %2 placeholders")
                                     .arg(values_.size())
                                     .arg(nextValue_));
        f.binds = std::move(binds_);
        if (plan_ && plan_->numbers && nextNumber_ != plan_->numbers->size())
            plan_->reusable = false;
        return f;
    }

private:
    QString orExpr() {
        QString s = andExpr();
        while (lx_.acceptKeyword("OR"))
            s = s + QLatin1String(" OR ") + andExpr();
        return s;
    }
    QString andExpr() {
        QString s = notExpr();
        while (lx_.acceptKeyword("AND"))
            s = s + QLatin1String(" AND ") + notExpr();
        return s;
    }
    // NOT and "(" nest; deeper than this is refused before the engine sees it (its own
    // parser gives up a little beyond, and the recursion here must stay bounded).
    static constexpr int kMaxNesting = 64;
    struct Nesting {
        CriteriaParser& p;
        explicit Nesting(CriteriaParser& parser) : p(parser) {
            if (++p.depth_ > kMaxNesting)
                syntax(
                    p.lx_.source().left(200),
                    QStringLiteral("more than %1 levels of NOT or parentheses").arg(kMaxNesting));
        }
        ~Nesting() { --p.depth_; }
    };

    QString notExpr() {
        if (lx_.acceptKeyword("NOT")) {
            const Nesting level(*this);
            // Every operand is a parenthesised expression, a NOT or a single condition,
            // which NOT takes whole: no parentheses of its own (the engine's parser nests
            // them too).
            return QLatin1String("NOT ") + notExpr();
        }
        if (lx_.peek().kind == Tok::LParen) {
            const Nesting level(*this);
            lx_.take();
            const QString inner = orExpr();
            if (lx_.take().kind != Tok::RParen)
                syntax(lx_.source(), QStringLiteral("missing )"));
            return QLatin1Char('(') + inner + QLatin1Char(')');
        }
        return condition();
    }

    const ColumnInfo& column() {
        const Tok t = lx_.take();
        if (t.kind != Tok::Name)
            syntax(lx_.source(), QStringLiteral("a column name is expected"));
        return t_.columns[size_t(t_.require(t.view))];
    }

    QVariant value() {
        const Tok t = lx_.take();
        from_ = {};
        switch (t.kind) {
        case Tok::Number:
            if (plan_ && plan_->numbers && nextNumber_ < plan_->numbers->size() &&
                (*plan_->numbers)[nextNumber_].at == t.at &&
                (*plan_->numbers)[nextNumber_].end == t.end)
                from_.number = int(nextNumber_++);
            return t.number;
        case Tok::String:
        case Tok::Date:
            return t.text;
        case Tok::Placeholder:
            if (nextValue_ >= values_.size())
                syntax(lx_.source(), QStringLiteral("more placeholders than values"));
            from_.value = int(nextValue_);
            return values_[nextValue_++];
        case Tok::Name:
            if (!t.bracketed) {
                if (t.view.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                    return qlonglong(-1);
                if (t.view.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                    return qlonglong(0);
                if (t.view.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
                    return QVariant();
            }
            break;
        default:
            break;
        }
        syntax(lx_.source(), QStringLiteral("a value is expected"));
    }

    // The value taken last stands in the SQL as a parameter of its own.
    QString param(const QVariant& v, const DynasetPlan::Bind& from) {
        if (plan_ && plan_->binds)
            plan_->binds->push_back(from.number < 0 && from.value < 0
                                        ? DynasetPlan::Bind{v, -1, -1}
                                        : DynasetPlan::Bind{{}, from.number, from.value});
        binds_.push_back(v);
        return QStringLiteral("?");
    }
    // A value made from the text (a pattern's prefix, a range's end).
    QString param(const QVariant& v) { return param(v, {}); }
    // The SQL about to be made depends on the value taken last itself, not only on where it
    // stands: a plan of it holds for this text alone.
    void dependsOnValue() {
        if (plan_ && (from_.number >= 0 || from_.value >= 0))
            plan_->reusable = false;
    }

    // The characters of `text` up to its first one beyond ASCII: under NOCASE they compare
    // as under our collation.
    static QString asciiLead(const QString& text) {
        qsizetype n = 0;
        while (n < text.size() && text[n].unicode() < 0x80)
            ++n;
        return text.left(n);
    }

    // `column >= lead AND column < lead + the last character`: every text that begins
    // with `lead`, found through an index on the column.
    QString asciiRange(const ColumnInfo& c, const QString& lead) {
        static const QString top = QString::fromUcs4(U"\U0010FFFF", 1);
        QString s = c.ident + QLatin1String(" >= ") + param(lead);
        s += QLatin1String(" AND ") + c.ident + QLatin1String(" < ") + param(QString(lead + top));
        return s;
    }

    // `column = text`, ignoring case for every letter, through an index when there is one.
    QString textEquals(const ColumnInfo& c, const QString& text) {
        if (!c.asciiIndexable)
            return c.sqlRef + QLatin1String(" = ") + param(text);
        const QString lead = asciiLead(text);
        if (lead.size() == text.size())
            return c.ident + QLatin1String(" = ") + param(text);
        if (lead.isEmpty())
            return c.sqlRef + QLatin1String(" = ") + param(text);
        // One statement at a time: the parameters are bound in the order they are taken, and
        // the operands of one expression may be evaluated in any order.
        QString s = QLatin1Char('(') + asciiRange(c, lead);
        s += QLatin1String(" AND ") + c.sqlRef + QLatin1String(" = ");
        s += param(text);
        return s + QLatin1Char(')');
    }

    QString like(const ColumnInfo& c, const QString& pattern) {
        const LikePattern p(pattern);
        if (p.isLiteral())
            return c.isText() ? textEquals(c, p.literalPrefix())
                              : c.sqlRef + QLatin1String(" = ") + param(p.literalPrefix());
        // Parameters are taken one after the other: their order is the order of the binds.
        QString s = QStringLiteral("(");
        bool whole = false; // the range alone is the whole test
        if (c.isText() && !p.literalPrefix().isEmpty()) {
            if (c.asciiIndexable) {
                const QString lead = asciiLead(p.literalPrefix());
                if (!lead.isEmpty()) {
                    s += asciiRange(c, lead) + QLatin1String(" AND ");
                    whole = p.isPrefixOnly() && lead.size() == p.literalPrefix().size();
                }
            } else if (c.sqlRef == c.ident) {
                // A column of an earlier build, ordered by our collation itself.
                s += c.ident + QLatin1String(" >= ") + param(p.literalPrefix());
                s += QLatin1String(" AND ") + c.ident + QLatin1String(" < ") +
                     param(QString(p.literalPrefix() + QChar(0xFFFF)));
                s += QLatin1String(" AND ");
                whole = p.isPrefixOnly();
            }
        }
        if (whole) {
            // An index answers it alone.
            s.chop(5);
            return s + QLatin1Char(')');
        }
        s += QLatin1String(kLikeFunction) + QLatin1Char('(') + param(pattern);
        s += QLatin1String(", ") + c.sqlRef + QLatin1String("))");
        return s;
    }

    QString condition() {
        const ColumnInfo& c = column();
        const Tok& next = lx_.peek();
        if (next.kind == Tok::Op) {
            const QString op = lx_.take().view.toString();
            const QVariant v = value();
            if (op == QLatin1String("=") && c.isText() && from_.value >= 0)
                dependsOnValue(); // a value handed in may be a text or not
            if (op == QLatin1String("=") && c.isText() && v.typeId() == QMetaType::QString) {
                dependsOnValue();
                return textEquals(c, v.toString());
            }
            return c.sqlRef + QLatin1Char(' ') + op + QLatin1Char(' ') + param(v, from_);
        }
        if (lx_.acceptKeyword("IS")) {
            const bool negated = lx_.acceptKeyword("NOT");
            if (!lx_.acceptKeyword("NULL"))
                syntax(lx_.source(), QStringLiteral("IS must be followed by NULL"));
            return c.sqlRef + (negated ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL"));
        }
        const bool negated = lx_.acceptKeyword("NOT");
        if (lx_.acceptKeyword("LIKE")) {
            const QVariant v = value();
            dependsOnValue();
            if (v.isNull())
                return QStringLiteral("0");
            const QString s = like(c, v.toString());
            return negated ? QLatin1String("NOT ") + s : s;
        }
        if (lx_.acceptKeyword("BETWEEN")) {
            QVariant v = value();
            const QString lo = param(v, from_);
            if (!lx_.acceptKeyword("AND"))
                syntax(lx_.source(), QStringLiteral("BETWEEN needs AND"));
            v = value();
            const QString hi = param(v, from_);
            return c.sqlRef +
                   (negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ")) + lo +
                   QLatin1String(" AND ") + hi;
        }
        if (lx_.acceptKeyword("IN")) {
            if (lx_.take().kind != Tok::LParen)
                syntax(lx_.source(), QStringLiteral("IN needs ("));
            QStringList items;
            do {
                const QVariant v = value();
                items << param(v, from_);
            } while (lx_.peek().kind == Tok::Comma && (lx_.take(), true));
            if (lx_.take().kind != Tok::RParen)
                syntax(lx_.source(), QStringLiteral("missing )"));
            return c.sqlRef + (negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN (")) +
                   items.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        syntax(lx_.source(), QStringLiteral("an operator is expected after %1").arg(c.name));
    }

    Lexer lx_;
    const TableInfo& t_;
    const QVariantList& values_;
    qsizetype nextValue_ = 0;
    QVariantList binds_;
    int depth_ = 0;
    Spans* plan_;
    size_t nextNumber_ = 0;
    DynasetPlan::Bind from_; // where the value taken last came from
};

} // namespace

SqlFilter compileCriteria(QStringView criteria, const TableInfo& t, const QVariantList& values) {
    if (criteria.trimmed().isEmpty()) {
        if (!values.isEmpty())
            syntax(criteria, QStringLiteral("values without placeholders"));
        return {};
    }
    return CriteriaParser(criteria, t, values).run();
}

SqlSort compileSort(QStringView sort, const TableInfo& t) {
    SqlSort out;
    if (sort.trimmed().isEmpty())
        return out;
    Lexer lx(sort);
    QStringList parts, localeParts;
    for (;;) {
        const Tok name = lx.take();
        if (name.kind != Tok::Name)
            syntax(sort, QStringLiteral("a column name is expected"));
        const int index = t.require(name.view);
        const ColumnInfo& c = t.columns[size_t(index)];
        QString part = c.ident, localePart = c.ident;
        if (c.isText()) {
            localePart = c.sortRef;
            // Columns of our own make (NOCASE, or our collation in files of earlier builds)
            // are in index order a candidate for the user's order; any other sorts by it.
            if (c.asciiIndexable || c.sqlRef == c.ident) {
                const auto at = std::find(t.cachedColumns.begin(), t.cachedColumns.end(), index);
                out.textColumns.push_back(1 + int(at - t.cachedColumns.begin()));
            } else {
                part = c.sortRef;
            }
        }
        const char* direction = "";
        if (lx.acceptKeyword("DESC"))
            direction = " DESC";
        else
            lx.acceptKeyword("ASC");
        parts << part + QLatin1String(direction);
        localeParts << localePart + QLatin1String(direction);
        const Tok sep = lx.take();
        if (sep.kind == Tok::End)
            break;
        if (sep.kind != Tok::Comma)
            syntax(sort, QStringLiteral("a comma is expected"));
    }
    out.order = parts.join(QLatin1String(", "));
    const QString locale = localeParts.join(QLatin1String(", "));
    if (locale != out.order) {
        refreshSortOrder();
        out.localeOrder = locale;
    }
    return out;
}

namespace {

// The shape of a criteria text (see DynasetPlan) and its whole numbers: the text is walked
// token by token as the lexer walks it, and each number token of at most 18 digits, with a
// minus sign or not, is left out of the shape (a 0 stands in its place). False when the text
// is no criteria the walk can follow (the compiler then says what is wrong).
bool criteriaShape(QStringView text, QString* shape, std::vector<WholeNumber>* numbers) {
    numbers->clear();
    const qsizetype n = text.size();
    shape->resize(n);
    const QChar* in = text.data();
    QChar* out = shape->data();
    qsizetype i = 0, o = 0;
    auto copyTo = [&](qsizetype end) {
        std::copy(in + i, in + end, out + o);
        o += end - i;
        i = end;
    };
    while (i < n) {
        const QChar c = in[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return false;
                if (in[j] == c) {
                    if (j + 1 < n && in[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            copyTo(j + 1);
        } else if (c == QLatin1Char('#') || c == QLatin1Char('[')) {
            const qsizetype end =
                text.indexOf(c == QLatin1Char('#') ? QLatin1Char('#') : QLatin1Char(']'), i + 1);
            if (end < 0)
                return false;
            copyTo(end + 1);
        } else if (c.isDigit() || c == QLatin1Char('.') ||
                   (c == QLatin1Char('-') && i + 1 < n &&
                    (in[i + 1].isDigit() || in[i + 1] == QLatin1Char('.')))) {
            bool real = false;
            const qsizetype j = numberEnd(text, i, &real);
            const bool negative = c == QLatin1Char('-');
            bool whole = !real;
            int digits = 0;
            qint64 value = 0;
            for (qsizetype k = negative ? i + 1 : i; whole && k < j; ++k) {
                const char16_t d = in[k].unicode();
                whole = d >= u'0' && d <= u'9';
                value = digits < 18 ? value * 10 + (d - u'0') : value;
                ++digits;
            }
            if (whole && digits <= 18) {
                numbers->push_back({i, j, negative ? -value : value});
                out[o++] = QChar(0);
                i = j;
            } else {
                copyTo(j);
            }
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n && (in[j].isLetterOrNumber() || in[j] == QLatin1Char('_')))
                ++j;
            copyTo(j);
        } else {
            out[o++] = c;
            ++i;
        }
    }
    shape->truncate(o);
    return true;
}

// At most this many plans per table: texts with other literal texts in them are other shapes.
constexpr qsizetype kMaxPlans = 256;

} // namespace

std::shared_ptr<const DynasetPlan> dynasetPlan(QStringView criteria, QStringView sort,
                                               const TableInfo& t, const QVariantList& values,
                                               SqlFilter* filter) {
    // The walk's buffers are kept from one call to the next: a load opens many dynasets.
    thread_local QString shape;
    thread_local std::vector<WholeNumber> numbers;
    const bool shaped = criteriaShape(criteria, &shape, &numbers);
    if (shaped) {
        const auto it = t.plans.find(TableInfo::PlanView{shape, sort});
        if (it != t.plans.end() && it->second->numbers == qsizetype(numbers.size()) &&
            it->second->values == values.size()) {
            const DynasetPlan& p = *it->second;
            filter->sql = p.filterSql;
            filter->binds.clear();
            filter->binds.reserve(qsizetype(p.binds.size()));
            for (const DynasetPlan::Bind& b : p.binds) {
                if (b.value >= 0)
                    filter->binds.push_back(values[b.value]);
                else if (b.number >= 0)
                    filter->binds.push_back(qlonglong(numbers[size_t(b.number)].value));
                else
                    filter->binds.push_back(b.constant);
            }
            return it->second;
        }
    }
    auto plan = std::make_shared<DynasetPlan>();
    Spans from{shaped ? &numbers : nullptr, &plan->binds};
    if (criteria.trimmed().isEmpty())
        *filter = compileCriteria(criteria, t, values);
    else
        *filter = CriteriaParser(criteria, t, values, &from).run();
    plan->filterSql = filter->sql;
    plan->numbers = shaped ? qsizetype(numbers.size()) : 0;
    plan->values = values.size();
    plan->order = compileSort(sort, t);
    plan->indexSql = selectSql(t, *filter, plan->order.order);
    plan->localeSql = plan->order.localeOrder.isEmpty()
                          ? plan->indexSql
                          : selectSql(t, *filter, plan->order.localeOrder);
    if (shaped && from.reusable) {
        if (qsizetype(t.plans.size()) >= kMaxPlans)
            t.plans.clear();
        t.plans.insert_or_assign(TableInfo::PlanKey{shape, sort.toString()}, plan);
    }
    return plan;
}

} // namespace platform::dao::detail
