#pragma once
// The species picker: the Stone step of the stone hub, for colored stones only. The colored
// species stand on three tabs ("A..G", "H...Q", "R...Z") of picture buttons, one set of 28
// buttons serving every tab; the stone's species is shown bold and underlined. A click stores
// the species (code and current name) when it differs and closes with OK; Cancel closes at
// once.
#include "platform/widgets/Form.h"

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QToolButton;

namespace quillon {

class frmStone : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 28;

    frmStone();

    void cmdTab_Click(int previousTab);
    void cmdStone_Click(int index);
    void cmdCancel_Click();

    // The species code a button stands for (its Tag), -1 for a hidden button.
    int16_t buttonSpecies(int index) const { return tag_[size_t(index)]; }
    // The button shown bold and underlined, or -1.
    int markedButton() const;
    int16_t openingSpecies() const { return OpeningSpecies; }

    QLabel* lblSelect;
    QTabBar* cmdTab;
    QFrame* fraTab;
    std::array<QToolButton*, kButtonCount> cmdStone{};
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void fillTab(int tab);
    void markSpecies();

    int16_t OpeningSpecies = -1;
    int shownTab_ = -1;
    std::array<int16_t, kButtonCount> tag_{};
    std::array<QString, kButtonCount> name_{};
};

} // namespace quillon
