import { describe, expect, it } from 'vitest'
import { createBridge } from '../host/bridge'
import { HostError } from '../transport'
import { createFakeTransport, type FakeTransport } from '../testing/fakeTransport'
import { createDataLayer } from './dataLayer'

const dataOver = (transport: FakeTransport, now?: () => number) =>
  createDataLayer(createBridge(transport).storage, now)

// The database operations as the storage client sends them to the host's SQL service.
describe('database layer wiring', () => {
  const host = () =>
    createFakeTransport({
      'shell:sql.load': (args) => args.db,
      'shell:sql.execute': () => ({ rowsAffected: 1, lastInsertId: 7 }),
      'shell:sql.select': () => [],
      'shell:emit': () => null,
    })

  it('opens "sqlite:ombrel.db" once, then setState writes before it announces the key', async () => {
    const transport = host()
    const data = dataOver(transport, () => 5)
    await data.db.setSetting('hardBlock', '1')
    await data.db.setSetting('hardBlock', null)
    expect(transport.calls.map((c) => [c.cmd, c.args.values ?? c.args.payload ?? c.args.db])).toEqual([
      ['shell:sql.load', 'sqlite:ombrel.db'],
      ['shell:sql.execute', []],
      ['shell:sql.execute', ['hardBlock', '1']],
      ['shell:emit', 'hardBlock'],
      ['shell:sql.execute', ['hardBlock']],
      ['shell:emit', 'hardBlock'],
    ])
    expect(transport.calls.filter((c) => c.cmd === 'shell:emit').map((c) => c.args.event)).toEqual([
      'state:changed',
      'state:changed',
    ])
    expect(
      transport.calls.slice(1).every((c) => c.cmd === 'shell:emit' || c.args.db === 'sqlite:ombrel.db'),
    ).toBe(true)
  })

  it('getRecentSessions asks for 20 rows unless told otherwise; createTask takes the id the host reports', async () => {
    const transport = host()
    const data = dataOver(transport, () => 5)
    await data.getRecentSessions()
    await data.getRecentSessions(30)
    expect((await data.db.createTask('x')).id).toBe(7)
    const selects = transport.calls.filter((c) => c.cmd === 'shell:sql.select').map((c) => c.args.values)
    // Bounded by the latest end a row can have at the layer's now (5 ms after the epoch here).
    expect(selects).toEqual([
      [20, 5 + 86_400_000],
      [30, 5 + 86_400_000],
    ])
  })

  it('a host that cannot open the database fails the reads of that attempt with its text', async () => {
    const transport = host()
    transport.replies['shell:sql.load'] = () => {
      throw 'no configuration folder for sqlite:ombrel.db'
    }
    const data = dataOver(transport)
    const refused = { message: 'no configuration folder for sqlite:ombrel.db', command: 'shell:sql.load' }
    // Issued together: a failed opening is tried again later, and these two share the first attempt.
    const reads = [data.getStats(), data.db.exportAll()]
    for (const read of reads) {
      await expect(read).rejects.toMatchObject(refused)
      await expect(read).rejects.toBeInstanceOf(HostError)
    }
    expect(transport.calls.filter((c) => c.cmd === 'shell:sql.load')).toHaveLength(1)
  })
})
