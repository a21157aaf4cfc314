import QtQuick
import Brivora.Ui

// Stands in for the recording and AI tab until it is built: the tab's background alone.
Item {
    required property ViewModelBridge vm
}
