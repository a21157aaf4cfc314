import QtQuick
import QtQuick.Controls.Basic

// A picker of a settings tab. It shows the stored value's option, or none
// when no option matches; only the user's choice is reported (`activated`),
// so showing a value never writes one.
ComboBox {
    font.pixelSize: 12
    implicitHeight: 28
}
