/*
 * Supplies the Aqua Graphite look as one Qt style sheet held in a raw string literal, so the
 * colours and gradients need no escapes. The QWidget rule gives every widget the dark base and the
 * selection colours. The later rules give entry fields, buttons, group boxes, headers, tables and
 * scroll bars their own colours and borders, with the focus, hover, pressed and disabled states
 * each set apart.
 */
#include "AquaGraphiteStyle.h"

namespace designer {

const char* AquaGraphiteStyleSheet() {
    // A string literal has static storage, so the returned pointer stays valid for the whole
    // program and the caller frees nothing.
    return R"(
QWidget {
    background-color: #3b3e43;
    color: #e8eaed;
    selection-background-color: #3d8fd1;
    selection-color: #ffffff;
}
QWidget:disabled {
    color: #8a8f96;
}
QLineEdit, QPlainTextEdit, QTextEdit, QTableView, QComboBox {
    background-color: #2a2c30;
    color: #f1f3f4;
    border: 1px solid #5a5f66;
    border-radius: 2px;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus {
    border: 1px solid #4aa3df;
}
QLineEdit:read-only {
    background-color: #4a4e54;
}
QLineEdit:disabled, QComboBox:disabled {
    background-color: #34363a;
    color: #7b8087;
}
QPushButton {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b6068, stop:1 #43474d);
    color: #f1f3f4;
    border: 1px solid #26282b;
    border-radius: 3px;
    padding: 2px 6px;
}
QPushButton:hover {
    border: 1px solid #4aa3df;
}
QPushButton:pressed {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f6f9f, stop:1 #3d8fd1);
}
QPushButton:disabled {
    color: #7b8087;
    background-color: #3f4247;
}
QGroupBox {
    border: 1px solid #5a5f66;
    border-radius: 3px;
    margin-top: 8px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 3px;
    color: #9fd3f5;
}
QGroupBox::title:disabled {
    color: #8a8f96;
}
QHeaderView::section {
    background-color: #4a4e54;
    color: #e8eaed;
    border: 1px solid #2a2c30;
    padding: 1px 3px;
}
QTableView {
    gridline-color: #5a5f66;
}
QComboBox QAbstractItemView {
    background-color: #2a2c30;
    color: #f1f3f4;
}
QScrollBar {
    background-color: #2f3236;
}
QScrollBar::handle {
    background-color: #5b6068;
    border-radius: 3px;
}
)";
}

}  // namespace designer
