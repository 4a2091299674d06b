#!/usr/bin/python3
# The console in a real headless Chromium against a real `vantrel serve` over loopback: sign-in,
# the planning form, live progress, the log view, reasons, the layout at a desktop's and at a
# phone's width, cancel of a long run, and the page's escaping.
import argparse
import datetime
import http.client
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
WAIT_SECONDS = 90
DESKTOP = 1280  # the narrowest desktop the runs table fits without wrapping
PHONE = 420     # below 600 px every run is a card

# The batch parameter array that the planning form builds from its defaults: the demo's plan.
DEMO_PARAMS = ["DEMO0001", "COMP01", "DEMO",
               ["", "MRP0401", "0", None, None, ["\u0004", "20040101", "20040331"],
                ["\u0004", "200401", "200403"], "1", "1", None, "3", "Y", ""],
               "COMP01", "_console"]
MARKUP = '<img src=x onerror="window.injected=1"><b>Q</b>&amp;'

# The server's fixed reasons for a run's end, and how the console says them in each language.
REASONS = {
    "cancelled before it started": ("开始执行前已取消", "Cancelled before it started"),
    "cancelled while it ran": ("执行中被取消", "Cancelled while it ran"),
    "the run exceeded its time limit of 30 s": ("超过执行时限 30 秒",
                                                "Exceeded its time limit of 30 s"),
    "the run's process was ended by signal 6 (SIGABRT)": (
        "执行进程被信号 6 (SIGABRT) 终止", "Its process was ended by signal 6 (SIGABRT)"),
    "the run's process exited with status 3": ("执行进程以状态 3 结束",
                                               "Its process exited with status 3"),
    "the run's process could not be started: Too many open files": (
        "无法启动执行进程：Too many open files",
        "Its process could not be started: Too many open files"),
    "the library X.DLL is not in the server's library directory": (
        "程序库 X.DLL 不在服务器的程序库目录中",
        "The library X.DLL is not in the server's library directory"),
    "the server stopped during the run": ("执行中服务器已停止", "The server stopped during the run"),
    "server lost during the run": ("执行中与服务器失去联系", "The server was lost during the run"),
    "Unknown alias: Corvane": ("Unknown alias: Corvane", "Unknown alias: Corvane"),
}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Server:
    """`vantrel serve` on an installation, on a free loopback port."""

    def __init__(self, hive, work_dir, name, workers=2):
        self.port = free_port()
        self.origin = f"http://127.0.0.1:{self.port}"
        self.output = open(os.path.join(work_dir, name + ".log"), "wb")
        env = dict(os.environ, VANTREL_REGISTRY=hive)
        self.process = subprocess.Popen(
            [ARGS.vantrel, "serve", "--listen", f"127.0.0.1:{self.port}", "--workers",
             str(workers)],
            env=env, stdout=self.output, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"vantrel serve ended with {self.process.returncode}; "
                                   f"see {self.output.name}")
            try:
                if self.request("GET", "/")[0] == 200:
                    return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("vantrel serve did not answer within 30 s")

    def request(self, method, path, headers=None, body=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.output.close()


def make_browser(work_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = ARGS.chromium
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1500,1000", "--lang=zh-CN",
                     "--user-data-dir=" + os.path.join(work_dir, "profile")):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service(ARGS.chromedriver), options=options)
    set_width(browser, DESKTOP)
    return browser


def set_width(browser, width, height=900):
    """The page's viewport, exactly: the window's frame does not count."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


def wait(browser, condition, message, seconds=WAIT_SECONDS):
    def guarded(driver):
        try:
            return condition(driver)
        except StaleElementReferenceException:
            return False
    return WebDriverWait(browser, seconds, poll_frequency=0.05).until(guarded, message)


def screenshot(browser, name, width=DESKTOP):
    """The whole page at that width, as console-NAME-WIDTH.png; the viewport goes back to the
    desktop's after."""
    os.makedirs(ARGS.pictures, exist_ok=True)
    set_width(browser, width)
    height = browser.execute_script("return document.documentElement.scrollHeight")
    set_width(browser, width, max(700, min(height, 2400)))
    browser.save_screenshot(os.path.join(ARGS.pictures, f"console-{name}-{width}.png"))
    set_width(browser, DESKTOP)


def choose_language(browser, language):
    picker = browser.find_element(By.NAME, "language")
    picker.find_element(By.CSS_SELECTOR, f'option[value="{language}"]').click()


def sign_in(browser, server, token):
    browser.get(server.origin + "/")
    field = wait(browser, lambda b: b.find_element(By.NAME, "token"), "no sign-in form")
    field.send_keys(token)
    field.send_keys(Keys.ENTER)


def console_ready(browser):
    wait(browser, lambda b: b.find_element(By.CSS_SELECTOR, "table.runs"), "no runs table")
    # Records every state and progress bar each row shows, however briefly.
    browser.execute_script("""
        window.seen = {};
        const record = () => {
          for (const row of document.querySelectorAll("table.runs tbody tr")) {
            const seen = (window.seen[row.dataset.runId] ??= {states: [], progress: [], labels: []});
            if (seen.states.at(-1) !== row.dataset.state)
              seen.states.push(row.dataset.state);
            const bar = row.querySelector("td.progress progress");
            if (bar)
              seen.progress.push([bar.value, bar.max, row.dataset.state]);
            const label = row.querySelector("td.progress span.label");
            if (label)
              seen.labels.push(label.textContent);
          }
        };
        new MutationObserver(record).observe(document.querySelector("table.runs tbody"),
            {subtree: true, childList: true, attributes: true, characterData: true});""")


# The submitted run's row, marked, within the window, and the page's header too.
RUN_IN_SIGHT = """
    const row = document.querySelector(`tr[data-run-id="${arguments[0]}"]`);
    if (!row || !row.classList.contains("submitted"))
      return false;
    const box = row.getBoundingClientRect();
    return document.querySelector("header").getBoundingClientRect().top >= 0 && box.top >= 0 &&
           box.bottom <= innerHeight;"""

# The log view and the page in its frame, once the page is there.
LOG_PAGE = """
    const view = document.getElementById("log");
    const frame = view.querySelector("iframe");
    const page = frame.contentDocument;
    if (view.hidden || !page?.body?.textContent.includes("LogFile of Tolvek47"))
      return null;
    const mark = page.querySelector("img");
    const fetched = frame.contentWindow.performance.getEntriesByType("resource");
    const background = fetched.find((entry) => entry.name.endsWith("/rightbg.gif"));
    return {
      title: view.querySelector(".log-title").textContent,
      text: page.body.textContent,
      sandbox: frame.getAttribute("sandbox"),
      wrapped: getComputedStyle(page.querySelector("pre")).whiteSpace,
      overflow: page.documentElement.scrollWidth - page.documentElement.clientWidth,
      mark: [mark.src, mark.naturalWidth, mark.naturalHeight],
      background: getComputedStyle(page.body).backgroundImage,
      backgroundStatus: background?.responseStatus ?? null,
      refused: fetched.filter((entry) => entry.responseStatus !== 200).map((entry) => entry.name),
    };"""

# The log page's mark and background have loaded, or failed to.
PICTURES_SETTLED = """
    const frame = document.querySelector("#log iframe");
    return frame.contentDocument.querySelector("img")?.complete &&
        frame.contentWindow.performance.getEntriesByType("resource")
            .some((entry) => entry.name.endsWith("/rightbg.gif"));"""

# How a view's table (the runs or the schedules) lies at the current width: its rows' display,
# how far the page and the table reach beyond the window, the states and buttons that take more
# than one line, and whether the sign-out button is whole in sight.
TABLE_LAYOUT = """
    const view = arguments[0];
    const lines = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return new Set([...range.getClientRects()].map((box) => Math.round(box.top))).size;
    };
    const section = document.getElementById(view);
    const signOut = document.querySelector("form.signout button").getBoundingClientRect();
    const table = `table.${view}`;
    const row = (element) => element.closest("tr").dataset;
    return {
      display: getComputedStyle(document.querySelector(`${table} tbody tr`)).display,
      pageOverflow: document.documentElement.scrollWidth - innerWidth,
      tableOverflow: section.scrollWidth - section.clientWidth,
      wrapped: [...document.querySelectorAll(
                    `${table} td.state, ${table} td.lastState, ${table} button`)]
          .filter((element) => lines(element) > 1)
          .map((element) => (row(element).runId ?? row(element).scheduleId) + " " +
                            element.textContent),
      signOutInSight: signOut.left >= 0 && signOut.right <= innerWidth,
    };"""


def row_state(browser, run_id):
    rows = browser.find_elements(By.CSS_SELECTOR, f'tr[data-run-id="{run_id}"]')
    return rows[0].get_attribute("data-state") if rows else None


def wait_state(browser, run_id, states, seconds=WAIT_SECONDS):
    wait(browser, lambda b: row_state(b, run_id) in states,
         f"run {run_id} did not reach {states}", seconds)
    return row_state(browser, run_id)


def submitted_id(browser, message_id):
    text = wait(browser, lambda b: b.execute_script(
        f"const t = document.getElementById('{message_id}').textContent;"
        "return /\\d+$/.test(t) ? t : null;"), f"no run id in #{message_id}")
    return text.split()[-1]


def session_cookie(browser):
    cookies = [c for c in browser.get_cookies() if c["name"] == "vantrel_session"]
    return cookies[0] if cookies else None


def clear_summary_tables(installation):
    # The summary tables' keys refuse a second summary of the same plan; the demo filled them.
    with sqlite3.connect(os.path.join(installation, "data", "COMP01.db")) as db:
        for table in ("MRPXA", "MRPXB", "MRPXG"):
            db.execute(f"DELETE FROM {table}")


def allow_seconds_in_schedules(installation):
    """Schedules of this installation's server take a leading seconds field, so that a test's
    schedule fires within seconds."""
    ini = os.path.join(installation, "server", "VantrelS.ini")
    with open(ini, newline="") as file:
        settings = file.read()
    assert "[Server]\r\n" in settings, settings
    with open(ini, "w", newline="") as file:
        file.write(settings.replace("[Server]\r\n", "[Server]\r\nScheduleSeconds=1\r\n", 1))


def add_server_section(installation, vantrel):
    """A [Server] section with a new token for an installation made without one."""
    token = os.urandom(16).hex()
    line = subprocess.run([vantrel, "token"], input=token + "\n", capture_output=True, text=True,
                          check=True).stdout.strip()
    assert line.startswith("TokenHash="), line
    with open(os.path.join(installation, "server", "VantrelS.ini"), "a") as ini:
        ini.write("\r\n[Server]\r\n" + line + "\r\n")
    return token


class ConsoleBrowserTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work_dir = tempfile.mkdtemp(prefix="console-test-")
        cls.demo = os.path.join(cls.work_dir, "demo")
        subprocess.run([ARGS.vantrel, "demo", cls.demo], check=True, stdout=subprocess.DEVNULL)
        clear_summary_tables(cls.demo)
        allow_seconds_in_schedules(cls.demo)
        with open(os.path.join(cls.demo, "server", "token")) as file:
            cls.token = file.read().strip()
        cls.server = Server(os.path.join(cls.demo, "system.reg"), cls.work_dir, "demo-server")
        cls.browser = make_browser(cls.work_dir)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.work_dir, ignore_errors=True)

    def api(self, method, path, body=None, origin=None, cookie=None):
        headers = {"Content-Type": "application/json"}
        if cookie is not None:
            headers["Cookie"] = "vantrel_session=" + cookie
        else:
            headers["Authorization"] = "Bearer " + self.token
        if origin is not None:
            headers["Origin"] = origin
        status, reply = self.server.request(method, path, headers,
                                            None if body is None else json.dumps(body))
        return status, reply

    def test_1_wrong_token_is_refused_in_the_page_language(self):
        self.browser.delete_all_cookies()
        self.browser.get(self.server.origin + "/")
        wait(self.browser, lambda b: b.find_element(By.NAME, "token"), "no sign-in form")
        screenshot(self.browser, "sign-in")
        sign_in(self.browser, self.server, "not-the-token")
        refusal = lambda b: b.find_element(By.CSS_SELECTOR, "p.error").text
        wait(self.browser, lambda b: refusal(b) == "令牌错误", "no refusal in Chinese")
        screenshot(self.browser, "sign-in-refused", PHONE)
        choose_language(self.browser, "en")
        wait(self.browser, lambda b: refusal(b) == "Wrong token", "no refusal in English")
        choose_language(self.browser, "zh")
        self.assertIsNone(session_cookie(self.browser))
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "table.runs"), [])
        # A sign-in posted from another site's page is refused before the token is looked at.
        status, _ = self.server.request(
            "POST", "/signin", {"Content-Type": "application/x-www-form-urlencoded",
                                "Origin": "http://elsewhere.example"},
            urllib.parse.urlencode({"token": self.token}))
        self.assertEqual(status, 403)

    def test_2_session_cookie_and_origin_check(self):
        sign_in(self.browser, self.server, self.token)
        console_ready(self.browser)
        cookie = session_cookie(self.browser)
        self.assertIsNotNone(cookie)
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie["sameSite"], "Strict")
        self.assertNotIn(self.token, cookie["value"])
        session = cookie["value"]
        self.assertEqual(self.api("GET", "/api/runs", cookie=session)[0], 200)
        self.assertEqual(self.api("GET", "/api/runs", cookie="0" * 64)[0], 401)
        # A state-changing request of the session needs the console's own Origin.
        for origin, expected in ((None, (401, 403)), ("http://elsewhere.example", (401, 403)),
                                 (self.server.origin, (404,))):
            status, _ = self.api("POST", "/api/runs/999999/cancel", origin=origin, cookie=session)
            self.assertIn(status, expected, origin)
        policy = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch("/").then((response) => done(response.headers.get("Content-Security-Policy")));
            """)
        self.assertIn("script-src 'self'", policy)
        self.assertNotIn("unsafe-inline", policy)

    def test_3_form_checks_like_the_selection_panel(self):
        cases = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            import("/console/params.js").then((m) => done({
              dates: ["20040229", "2004/2/9", "2003/02/29", "20041301", "2004-01-01", "", "200401"]
                  .map(m.dateText),
              months: ["200412", "2004/1", "200413", "2004/12/01", ""].map(m.monthText),
              ranges: [["date", "20040331", "2004/01/01"], ["text", " A ", "B"],
                       ["text", "B", ""], ["text", "", "B"], ["month", "2004/03", "200401"],
                       ["date", "20040101", "2004/13/01"], ["text", "10", "9"]]
                  .map((c) => m.checkRange(...c)),
              list: m.selectionValue({range: false, items: m.listItems(" A \\n\\n C\\n")}),
              emptyRange: m.selectionValue({range: true, from: "", to: ""}),
            }));""")
        self.assertEqual(cases["dates"],
                         ["20040229", "20040209", None, None, None, "", None])
        self.assertEqual(cases["months"], ["200412", "200401", None, None, ""])
        self.assertEqual(cases["ranges"], [
            {"error": "rangeReversed"}, {"from": "A", "to": "B"}, {"from": "B", "to": ""},
            {"from": "", "to": "B"}, {"error": "rangeReversed"}, {"error": "badDate"},
            {"from": "10", "to": "9"}])
        self.assertEqual(cases["list"], ["\u0005", "A", "C"])
        self.assertIsNone(cases["emptyRange"])

        # On the page: leaving a reversed date range shows the refusal, and submitting is refused.
        self.browser.get(self.server.origin + "/#plan")
        form = wait(self.browser, lambda b: b.find_element(By.ID, "plan-form"), "no form")
        date_from = form.find_element(By.NAME, "DateFrom")
        date_to = form.find_element(By.NAME, "DateTo")
        date_to.clear()
        date_to.send_keys("2003/12/31")
        form.find_element(By.NAME, "PlanNo").click()
        message = form.find_element(By.CSS_SELECTOR, 'fieldset[name="DateSel"] .message')
        self.assertEqual(message.text, "起始值不可大于截止值")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        self.assertTrue(form.find_element(By.ID, "plan-message").text.startswith("提交失败"))
        date_to.clear()
        date_to.send_keys(" 2004/03/31 ")
        form.find_element(By.NAME, "PlanNo").click()
        self.assertEqual(message.text, "")
        self.assertEqual(date_to.get_attribute("value"), "2004/03/31")
        # A list instead of a range, as the panel's check box switches it.
        form.find_element(By.NAME, "ItemSelRange").click()
        self.assertTrue(form.find_element(By.NAME, "ItemSelList").is_displayed())
        self.assertFalse(form.find_element(By.NAME, "ItemSelFrom").is_displayed())
        form.find_element(By.NAME, "ItemSelRange").click()
        # Each field is named for the operator, with the column it selects on beside the name.
        legends = [legend.text for legend in form.find_elements(By.CSS_SELECTOR, "legend")]
        self.assertIn("品号 (TA002)", legends)
        self.assertIn("分组码 (TB025)", legends)
        form.find_element(By.CSS_SELECTOR, 'select[name="CategoryKind"] option[value="2"]').click()
        self.assertEqual(form.find_element(By.CSS_SELECTOR, 'fieldset[name="CategorySel"] legend')
                         .text, "品号分类二 (MB006)")
        form.find_element(By.CSS_SELECTOR, 'select[name="CategoryKind"] option[value="0"]').click()
        screenshot(self.browser, "planning-form")
        screenshot(self.browser, "planning-form", PHONE)

    def test_4_demo_plan_through_the_form(self):
        # On a phone the form is longer than the screen: the submitted run comes into sight,
        # with the page's header.
        set_width(self.browser, PHONE)
        self.browser.get(self.server.origin + "/#plan")
        console_ready(self.browser)
        form = self.browser.find_element(By.ID, "plan-form")
        submit = form.find_element(By.CSS_SELECTOR, "button[type=submit]")
        self.browser.execute_script("arguments[0].scrollIntoView()", submit)
        self.assertGreater(self.browser.execute_script("return scrollY"), 0)
        submit.click()
        run_id = submitted_id(self.browser, "plan-message")
        wait(self.browser, lambda b: b.execute_script(RUN_IN_SIGHT, run_id),
             "the submitted run is not in sight")
        self.assertEqual(wait_state(self.browser, run_id, ("succeeded", "failed")), "succeeded")
        set_width(self.browser, DESKTOP)
        seen = self.browser.execute_script(f"return window.seen['{run_id}']")
        self.assertEqual(seen["states"][-1], "succeeded")
        self.assertIn("running", seen["states"])
        # The demo's job is over within a few milliseconds of its start: the bar shows where
        # its progress window stood at the end.
        self.assertIn([4, 4, "succeeded"], seen["progress"])
        self.assertIn("批处理处理进度-[STEP2 DEMO0001]", seen["labels"])

        status, reply = self.api("GET", f"/api/runs/{run_id}")
        self.assertEqual(status, 200)
        run = json.loads(reply)
        self.assertEqual(run["library"], "Tolvek47S.DLL")
        params = run["params"] if isinstance(run["params"], list) else json.loads(run["params"])
        self.assertEqual(params, DEMO_PARAMS)
        row = self.browser.find_element(By.CSS_SELECTOR, f'tr[data-run-id="{run_id}"]')
        self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.plan").text, "MRP0401")
        self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.state").text, "成功")
        self.assertIn("Commits: 8 Records", row.find_element(By.CSS_SELECTOR, "td.result").text)

        self.assertEqual(run["logFile"], "DEMO0001_console.htm")
        self.check_log_view(row, run_id)

        # English as a choice; data-state keeps the API's names.
        choose_language(self.browser, "en")
        wait(self.browser, lambda b: b.find_element(
            By.CSS_SELECTOR, f'tr[data-run-id="{run_id}"] td.state').text == "Succeeded",
            "no English state")
        self.assertEqual(row_state(self.browser, run_id), "succeeded")
        choose_language(self.browser, "zh")

    def check_log_view(self, row, run_id):
        """The run's log page opens inside the console: wrapped, with both of its pictures, its
        markup kept from running, and a way back."""
        row.find_element(By.CSS_SELECTOR, "a.log").click()
        page = wait(self.browser, lambda b: b.execute_script(LOG_PAGE), "no log page")
        page = wait(self.browser, lambda b: b.execute_script(PICTURES_SETTLED) and
                    b.execute_script(LOG_PAGE), "the log's pictures did not load")
        self.assertEqual(self.browser.execute_script("return location.hash"), f"#log/{run_id}")
        self.assertEqual(page["title"], f"执行记录 {run_id} 的日志")
        self.assertIn("Commit !!", page["text"])
        self.assertEqual(page["sandbox"], "allow-same-origin")  # no scripts, forms or pop-ups
        self.assertEqual(page["wrapped"], "pre-wrap")
        self.assertEqual(page["overflow"], 0)
        pictures = f"{self.server.origin}/api/runs/{run_id}/"
        self.assertEqual(page["mark"], [pictures + "logos64.gif", 176, 64])
        self.assertEqual(page["background"], f'url("{pictures}rightbg.gif")')
        self.assertEqual(page["backgroundStatus"], 200)
        self.assertEqual(page["refused"], [])  # nothing asked for at a wrong address
        for name in ("rightbg.gif", "logos64.gif"):
            status, body = self.api("GET", f"/api/runs/{run_id}/{name}")
            self.assertEqual((status, body[:4]), (200, b"GIF8"), name)
        screenshot(self.browser, "log")
        screenshot(self.browser, "log", PHONE)
        self.browser.execute_script(
            "document.querySelector('#log iframe').contentWindow.scrollTo(0, 1e9)")
        screenshot(self.browser, "log-end")
        self.browser.find_element(By.CSS_SELECTOR, "#log a.back").click()
        wait(self.browser, lambda b: b.find_element(By.ID, "runs").is_displayed(), "no way back")
        self.assertFalse(self.browser.find_element(By.ID, "log").is_displayed())

    def test_5_markup_in_a_parameter_is_shown_as_text(self):
        params = json.loads(json.dumps(DEMO_PARAMS))
        params[0] = MARKUP
        params[3][11] = "N"  # no log
        self.browser.get(self.server.origin + "/#json")
        console_ready(self.browser)
        form = self.browser.find_element(By.ID, "json-form")
        form.find_element(By.NAME, "params").send_keys(json.dumps(params))
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        run_id = submitted_id(self.browser, "json-message")
        wait_state(self.browser, run_id, ("succeeded", "failed"))
        row = self.browser.find_element(By.CSS_SELECTOR, f'tr[data-run-id="{run_id}"]')
        self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.queue").text, MARKUP)
        # It wrote no log, so it offers none.
        self.assertIsNone(json.loads(self.api("GET", f"/api/runs/{run_id}")[1])["logFile"])
        self.assertEqual(row.find_elements(By.CSS_SELECTOR, "a.log"), [])
        self.assertEqual(self.browser.find_elements(By.CSS_SELECTOR, "table.runs img, table.runs b"),
                         [])
        self.assertIsNone(self.browser.execute_script("return window.injected ?? null"))

    def test_6_a_failed_run_shows_its_reason(self):
        # One element short: vantrel refuses the parameters before the job runs, and says why.
        params = ["QFAIL", "COMP01", "DEMO", ["", "MRP0401"], "COMP01"]
        status, reply = self.api("POST", "/api/runs", {"library": "Tolvek47S.DLL",
                                                       "params": params})
        self.assertEqual(status, 202)
        run_id = str(json.loads(reply)["id"])
        self.browser.get(self.server.origin + "/")
        console_ready(self.browser)
        self.assertEqual(wait_state(self.browser, run_id, ("succeeded", "failed")), "failed")
        run = json.loads(self.api("GET", f"/api/runs/{run_id}")[1])
        self.assertFalse(run["resultMessage"])
        self.assertTrue(run["reason"])
        row = self.browser.find_element(By.CSS_SELECTOR, f'tr[data-run-id="{run_id}"]')
        self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.result").text, run["reason"])
        self.assertEqual(row.find_elements(By.CSS_SELECTOR, "a.log"), [])

        # The server's own reasons in each language; a job's own words stay as it wrote them.
        for language, column in (("zh", 0), ("en", 1)):
            choose_language(self.browser, language)
            shown = self.browser.execute_async_script("""
                const done = arguments[arguments.length - 1];
                import("/console/reasons.js").then((m) => done(arguments[0].map(m.reasonText)));
                """, list(REASONS))
            self.assertEqual(shown, [texts[column] for texts in REASONS.values()], language)
        choose_language(self.browser, "zh")

    def test_7_runs_fit_a_desktop_and_are_cards_on_a_phone(self):
        self.browser.get(self.server.origin + "/")
        console_ready(self.browser)
        wait(self.browser, lambda b: b.find_elements(By.CSS_SELECTOR, "table.runs button.retry"),
             "no ended run with a retry button")
        for language in ("zh", "en"):
            choose_language(self.browser, language)
            set_width(self.browser, DESKTOP)
            desktop = self.browser.execute_script(TABLE_LAYOUT, "runs")
            self.assertEqual(desktop["display"], "table-row", language)
            # A page taller than the window has a vertical scroll bar: scrollWidth is then less
            # than innerWidth.
            self.assertLessEqual(desktop["pageOverflow"], 0, language)
            self.assertEqual(desktop["tableOverflow"], 0, language)
            self.assertEqual(desktop["wrapped"], [], language)
            set_width(self.browser, PHONE)
            phone = self.browser.execute_script(TABLE_LAYOUT, "runs")
            self.assertEqual(phone["display"], "grid", language)
            self.assertLessEqual(phone["pageOverflow"], 0, language)
            self.assertEqual(phone["tableOverflow"], 0, language)
            self.assertEqual(phone["wrapped"], [], language)
            self.assertTrue(phone["signOutInSight"], language)
        screenshot(self.browser, "runs-english", PHONE)
        choose_language(self.browser, "zh")
        screenshot(self.browser, "runs")
        screenshot(self.browser, "runs", PHONE)

    def test_8_a_schedule_made_in_the_console_fires(self):
        b = self.browser
        b.get(self.server.origin + "/#schedules")
        console_ready(b)
        b.find_element(By.CSS_SELECTOR, "button.new-schedule").click()
        form = b.find_element(By.ID, "schedule-form")
        self.assertEqual(form.find_element(By.NAME, "timeZone").get_attribute("value"),
                         b.execute_script("return Intl.DateTimeFormat().resolvedOptions().timeZone"))
        form.find_element(By.NAME, "name").send_keys("每两秒 <b>汇总</b>")
        cron = form.find_element(By.NAME, "cron")
        # The server's refusal, naming the field, is shown beside the form.
        cron.clear()
        cron.send_keys("61 * * * * *")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        wait(b, lambda d: "cron" in d.find_element(By.ID, "schedule-message").text,
             "no refusal of the expression")
        self.assertTrue(b.find_element(By.ID, "schedule-message").text.startswith("保存失败："))
        cron.clear()
        cron.send_keys("*/2 * * * * *")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        wait(b, lambda d: not d.find_element(By.ID, "schedule-form").is_displayed(),
             "the form stayed open")

        status, reply = self.api("GET", "/api/schedules")
        schedule = [s for s in json.loads(reply)["schedules"] if s["cron"] == "*/2 * * * * *"][0]
        self.assertEqual(schedule["name"], "每两秒 <b>汇总</b>")
        self.assertEqual(schedule["params"], DEMO_PARAMS)
        self.assertEqual((schedule["missed"], schedule["overlap"], schedule["enabled"]),
                         ("skip", "skip", True))
        row_css = f'tr[data-schedule-id="{schedule["id"]}"]'
        row = b.find_element(By.CSS_SELECTOR, row_css)
        self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.name").text, "每两秒 <b>汇总</b>")
        run_id = wait(b, lambda d: d.find_element(By.CSS_SELECTOR, row_css + " td.lastState")
                      .get_attribute("data-run-id"), "the schedule made no run")
        self.assertNotEqual(row.find_element(By.CSS_SELECTOR, "td.next").text, "")

        # Its run is in the runs view, with the schedule in its record.
        b.find_element(By.CSS_SELECTOR, 'nav a[href="#runs"]').click()
        wait(b, lambda d: row_state(d, run_id), f"run {run_id} is not in the runs view")
        self.assertEqual(json.loads(self.api("GET", f"/api/runs/{run_id}")[1])["scheduleId"],
                         schedule["id"])

        b.find_element(By.CSS_SELECTOR, 'nav a[href="#schedules"]').click()
        wait(b, lambda d: d.find_element(By.CSS_SELECTOR, row_css + " button.disable"),
             "no disable button").click()
        wait(b, lambda d: d.find_element(By.CSS_SELECTOR, row_css).get_attribute(
            "data-enabled") == "false", "the schedule was not disabled")
        self.assertEqual(b.find_element(By.CSS_SELECTOR, row_css + " td.next").text, "")
        self.assertFalse(json.loads(self.api("GET", f"/api/schedules/{schedule['id']}")[1])
                         ["enabled"])

        # Fire now makes a run even while disabled; the runs view shows it. A firing time is
        # one a second, so it waits for the second of the last firing to pass.
        last = json.loads(self.api("GET", f"/api/schedules/{schedule['id']}")[1])["lastFiring"]
        passed = datetime.datetime.fromisoformat(last) + datetime.timedelta(seconds=1)
        wait(b, lambda d: datetime.datetime.now(datetime.timezone.utc) >= passed,
             "the last firing's second did not pass")
        b.find_element(By.CSS_SELECTOR, row_css + " button.fireNow").click()
        fired = wait(b, lambda d: d.execute_script(
            'const row = document.querySelector("table.runs tr.submitted");'
            "return row && !document.getElementById('runs').hidden ? row.dataset.runId : null;"),
            "the fired run is not shown")
        self.assertNotEqual(fired, run_id)
        self.assertEqual(json.loads(self.api("GET", f"/api/runs/{fired}")[1])["scheduleId"],
                         schedule["id"])
        self.check_schedules_view(row_css)

    def check_schedules_view(self, row_css):
        """Edit opens the form filled from the schedule and saves it; the view fits both
        widths; delete asks first."""
        b = self.browser
        b.find_element(By.CSS_SELECTOR, 'nav a[href="#schedules"]').click()
        wait(b, lambda d: d.find_element(By.CSS_SELECTOR, row_css + " td.lastState").text
             .startswith(("成功", "失败")), "the fired run did not end")
        b.find_element(By.CSS_SELECTOR, row_css + " button.edit").click()
        form = b.find_element(By.ID, "schedule-form")
        self.assertEqual(form.find_element(By.NAME, "cron").get_attribute("value"),
                         "*/2 * * * * *")
        self.assertEqual(form.find_element(By.NAME, "PlanNo").get_attribute("value"), "MRP0401")
        self.assertEqual(form.find_element(By.NAME, "DateFrom").get_attribute("value"),
                         "20040101")
        self.assertFalse(form.find_element(By.NAME, "enabled").is_selected())
        for language in ("zh", "en"):
            choose_language(b, language)
            set_width(b, DESKTOP)
            desktop = b.execute_script(TABLE_LAYOUT, "schedules")
            self.assertEqual((desktop["display"], desktop["pageOverflow"] <= 0,
                              desktop["tableOverflow"], desktop["wrapped"]),
                             ("table-row", True, 0, []), language)
            set_width(b, PHONE)
            phone = b.execute_script(TABLE_LAYOUT, "schedules")
            self.assertEqual((phone["display"], phone["pageOverflow"] <= 0,
                              phone["tableOverflow"], phone["wrapped"],
                              phone["signOutInSight"]), ("grid", True, 0, [], True), language)
        choose_language(b, "zh")
        screenshot(b, "schedules")
        screenshot(b, "schedules", PHONE)
        # Saved from the form, the edited fields make the same array as the planning form's.
        plan = form.find_element(By.NAME, "PlanNo")
        plan.clear()
        plan.send_keys("MRP0402")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        wait(b, lambda d: not form.is_displayed(), "the edited schedule was not saved")
        schedule_id = b.find_element(By.CSS_SELECTOR, row_css).get_attribute("data-schedule-id")
        saved = json.loads(self.api("GET", f"/api/schedules/{schedule_id}")[1])
        edited = json.loads(json.dumps(DEMO_PARAMS))
        edited[3][1] = "MRP0402"
        self.assertEqual((saved["params"], saved["enabled"], saved["cron"]),
                         (edited, False, "*/2 * * * * *"))
        b.find_element(By.CSS_SELECTOR, row_css + " button.delete").click()
        b.switch_to.alert.accept()
        wait(b, lambda d: not d.find_elements(By.CSS_SELECTOR, row_css),
             "the deleted schedule is still shown")

    def test_9_sign_out_ends_the_session(self):
        self.browser.get(self.server.origin + "/")
        console_ready(self.browser)
        session = session_cookie(self.browser)["value"]
        self.browser.find_element(By.CSS_SELECTOR, "form.signout button").click()
        wait(self.browser, lambda b: b.find_element(By.NAME, "token"), "no sign-in page")
        self.assertEqual(self.api("GET", "/api/runs", cookie=session)[0], 401)


class TraditionalBrowserTest(unittest.TestCase):
    """The console of an installation whose interface is Big5: its Chinese is traditional."""

    def test_texts_are_traditional(self):
        work_dir = tempfile.mkdtemp(prefix="console-big5-")
        try:
            demo = os.path.join(work_dir, "demo")
            subprocess.run([ARGS.vantrel, "demo", demo], check=True, stdout=subprocess.DEVNULL)
            ini = os.path.join(demo, "server", "VantrelS.ini")
            with open(ini) as file:
                settings = file.read()
            self.assertIn("UICodePage=936", settings)
            with open(ini, "w") as file:
                file.write(settings.replace("UICodePage=936", "UICodePage=950"))
            with open(os.path.join(demo, "server", "token")) as file:
                token = file.read().strip()
            server = Server(os.path.join(demo, "system.reg"), work_dir, "big5-server")
            browser = make_browser(work_dir)
            try:
                self.look_at_the_console(browser, server, token)
            finally:
                browser.quit()
                server.stop()
        finally:
            shutil.rmtree(work_dir, ignore_errors=True)

    def look_at_the_console(self, browser, server, token):
        sign_in(browser, server, "not-the-token")
        wait(browser, lambda b: b.find_element(By.CSS_SELECTOR, "p.error").text == "令牌錯誤",
             "no refusal in traditional Chinese")
        self.assertEqual(browser.execute_script("return document.documentElement.lang"), "zh-TW")
        sign_in(browser, server, token)
        console_ready(browser)
        wait(browser, lambda b: b.find_element(By.CSS_SELECTOR, 'nav a[href="#runs"]').text ==
             "執行記錄", "no traditional texts")
        shown = browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            import("/console/reasons.js").then((m) => done(
                ["cancelled before it started", "server lost during the run"].map(m.reasonText)));
            """)
        self.assertEqual(shown, ["開始執行前已取消", "執行中與服務器失去聯繫"])
        browser.get(server.origin + "/#plan")
        wait(browser, lambda b: b.find_element(By.CSS_SELECTOR, 'fieldset[name="Tb025Sel"] legend')
             .text == "分組碼 (TB025)", "no traditional field name")
        screenshot(browser, "planning-form-traditional", PHONE)


class CancelBrowserTest(unittest.TestCase):
    """Cancel of a long run, on a generated company of 100k plan rows."""

    def test_cancel_a_running_summary(self):
        work_dir = tempfile.mkdtemp(prefix="console-cancel-")
        try:
            company = os.path.join(work_dir, "company")
            subprocess.run([ARGS.make_plan_company, "--rows", "100000", company], check=True,
                           stdout=subprocess.DEVNULL)
            token = add_server_section(company, ARGS.vantrel)
            with open(os.path.join(company, "params.json")) as file:
                params = file.read()
            # One worker: a second run waits in the queue while the first runs.
            server = Server(os.path.join(company, "system.reg"), work_dir, "company-server",
                            workers=1)
            browser = make_browser(work_dir)
            try:
                self.cancel_through_the_console(browser, server, token, params)
            finally:
                browser.quit()
                server.stop()
        finally:
            shutil.rmtree(work_dir, ignore_errors=True)

    def cancel_through_the_console(self, browser, server, token, params):
        sign_in(browser, server, token)
        browser.get(server.origin + "/#json")
        console_ready(browser)
        form = browser.find_element(By.ID, "json-form")
        field = form.find_element(By.NAME, "params")
        browser.execute_script("arguments[0].value = arguments[1]", field, params)
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        run_id = submitted_id(browser, "json-message")
        self.assertEqual(wait_state(browser, run_id, ("running", "succeeded", "failed")), "running")
        # The bar moves while the run runs.
        positions = f"""return new Set((window.seen['{run_id}']?.progress ?? [])
            .filter(([value, max, state]) => state === 'running' && max > 1 && value > 0)
            .map(([value]) => value)).size"""
        wait(browser, lambda b: b.execute_script(positions) >= 2, "no live progress", 60)
        status, reply = server.request("POST", "/api/runs", {"Authorization": "Bearer " + token},
                                       json.dumps({"library": "Tolvek47S.DLL",
                                                   "params": json.loads(params)}))
        self.assertEqual(status, 202)
        queued_id = str(json.loads(reply)["id"])
        self.assertEqual(wait_state(browser, queued_id, ("queued",)), "queued")
        screenshot(browser, "runs-running")
        screenshot(browser, "runs-running", PHONE)
        # Each run ends cancelled, with the server's reason in the page's language.
        for cancelled, reason in ((queued_id, "开始执行前已取消"), (run_id, "执行中被取消")):
            browser.find_element(By.CSS_SELECTOR,
                                 f'tr[data-run-id="{cancelled}"] button.cancel').click()
            self.assertEqual(wait_state(browser, cancelled, ("cancelled", "succeeded", "failed")),
                             "cancelled")
            row = browser.find_element(By.CSS_SELECTOR, f'tr[data-run-id="{cancelled}"]')
            self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.state").text, "已取消")
            self.assertEqual(row.find_element(By.CSS_SELECTOR, "td.result .reason").text, reason)
            self.assertEqual(len(row.find_elements(By.CSS_SELECTOR, "button.retry")), 1)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--vantrel", required=True)
    parser.add_argument("--make-plan-company", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    parser.add_argument("--chromedriver", default="/usr/bin/chromedriver")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
