#pragma once
// The screens that every program shares: the image selection screen "frmIconDial" and the
// about box "frmAbout". A program registers them with its form factory.
void RegisterCommonForms();
