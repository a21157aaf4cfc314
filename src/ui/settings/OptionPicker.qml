import QtQuick
import QtQuick.Controls.Basic

// A picker of a settings tab. It shows the stored value's option, or none
// when no option matches; only the user's choice is reported (`activated`),
// so showing a value never writes one. The options' texts follow the
// language while their number stays, so a switch of language keeps what is
// shown: a new list would reset the picker to its first option.
ComboBox {
    id: picker
    property var options: []

    font.pixelSize: 12
    implicitHeight: 28
    Accessible.name: displayText
    model: options.length
    displayText: currentIndex >= 0 && currentIndex < options.length ? options[currentIndex] : ""
    delegate: ItemDelegate {
        required property int index
        width: picker.width
        text: picker.options[index]
        font: picker.font
        highlighted: picker.highlightedIndex === index
    }
}
