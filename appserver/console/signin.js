// The sign-in page: only its texts are scripted; the form posts without script.
import {loadTexts} from "./language.js";

loadTexts();
