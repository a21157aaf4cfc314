import QtQuick

// A text of a window that screen readers read: static text carrying what it
// shows. A button's own label stays a plain Text: the button is named by it.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
